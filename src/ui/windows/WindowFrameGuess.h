#pragma once

#include <QMargins>
#include <QObject>

class QCoreApplication;

// The frame the window manager last put round one of the application's windows: the guess for a window it has not
// framed yet. The application keeps it (a child object, made when first asked for), so a new application starts
// without one. A test that must not inherit an earlier test's frame, nor leave its own, holds a `Fresh` for its span.
class WindowFrameGuess : public QObject
{
    Q_OBJECT

public:
    // The application's guess; the newest one while a Fresh is held.
    static WindowFrameGuess& Of(QCoreApplication& app);

    QMargins Frame() const { return m_frame; }
    void Seen(QMargins frame) { m_frame = frame; }

    // A fresh guess for the application, until the object ends: then the one before is the application's again.
    class Fresh
    {
    public:
        explicit Fresh(QCoreApplication& app);
        ~Fresh();
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;

    private:
        WindowFrameGuess* m_guess;
    };

private:
    explicit WindowFrameGuess(QCoreApplication& app);

    QMargins m_frame;
};
