#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

// State that belongs to the application, not to the process: the application object keeps it as a child, made
// when first asked for, so that it ends with the application and a new one (tests make several, one after another)
// starts without it. State is a type of its module's own, which tells one module's state from another's. A test
// that must neither find an earlier test's state nor leave its own holds a Fresh for its span. Main thread.
template <typename State> class ApplicationState final : public QObject
{
public:
    // The application's state; the newest one while a Fresh is held.
    static State& Of(QCoreApplication& app)
    {
        // Children keep the order they were made in: the newest is the one a Fresh made last.
        const QObjectList& children = app.children();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            if (auto* held = dynamic_cast<ApplicationState*>(*child))
                return held->m_state;
        return (new ApplicationState(app))->m_state;
    }

    // A fresh state for the application until the object ends: then the one before is the application's again.
    class Fresh
    {
    public:
        explicit Fresh(QCoreApplication& app)
            : m_held(new ApplicationState(app))
        {
        }
        ~Fresh() { delete m_held; }
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;

    private:
        // The application may end first, and its state with it.
        QPointer<ApplicationState> m_held;
    };

private:
    explicit ApplicationState(QCoreApplication& app)
        : QObject(&app)
    {
    }

    State m_state;
};
