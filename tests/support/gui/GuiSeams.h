#pragma once

#include "files/FilePanel.h"
#include "platform/Clock.h"
#include "platform/Presenter.h"
#include "ui/windows/ModalSession.h"

#include <QAction>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

// Stand-ins for everything that would wait on the user, so no window test ever blocks. Each one installs itself
// for the lifetime of the object and puts back what was there before.
namespace GuiTestKit {

// Installs a replacement through a setter that answers the previous value, and restores that at the end.
template <typename Fn> class ScopedSeam
{
public:
    using Setter = Fn (*)(Fn);
    ScopedSeam(Setter set, Fn replacement)
        : m_set(set)
        , m_previous(set(std::move(replacement)))
    {
    }
    ~ScopedSeam() { m_set(std::move(m_previous)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Setter m_set;
    Fn m_previous;
};

// ShowModal and ShowModalWithin return at once: the session runs `during` with the shown window (by default it
// closes the window, as a user would), and records each session.
class ModalSessions
{
public:
    using During = std::function<void(QWidget* window, ModalSession::Kind kind)>;
    explicit ModalSessions(During during = {});

    struct Session
    {
        QPointer<QWidget> window;
        ModalSession::Kind kind;
        bool wasVisible; // the window was showing when the session began
    };
    const QList<Session>& Sessions() const { return m_sessions; }

private:
    QList<Session> m_sessions;
    ScopedSeam<ModalSession::Runner> m_seam;
};

// Message boxes: each request is recorded and answered with the given button index.
class MessageBoxes
{
public:
    explicit MessageBoxes(int answer = 0);
    const QList<Presenter::MessageRequest>& Requests() const { return m_requests; }
    QStringList Messages() const;

private:
    QList<Presenter::MessageRequest> m_requests;
    ScopedPresenter m_seam;
};

// File panels: each request is recorded and answered with the next queued result (a cancel when none is left).
class FilePanels
{
public:
    FilePanels();
    void Answer(const FilePanel::Result& result) { m_answers.append(result); }
    const QList<FilePanel::Request>& Requests() const { return m_requests; }

private:
    QList<FilePanel::Request> m_requests;
    QList<FilePanel::Result> m_answers;
    ScopedFilePanel m_seam;
};

// Pop-up menus: records the captions of each menu popped and chooses the item with the given caption ("&" aside),
// or dismisses the menu when the caption is empty or not found.
class PopupMenus
{
public:
    explicit PopupMenus(QString choose = {});
    void Choose(const QString& caption) { m_choose = caption; }
    const QList<QStringList>& Shown() const { return m_shown; }

private:
    QString m_choose;
    QList<QStringList> m_shown;
    ScopedSeam<std::function<QAction*(QMenu*, QPoint)>> m_seam;
};

// The colour picker answers the given colour, or a cancel when it is nullopt; counts the requests.
class ColorPicker
{
public:
    explicit ColorPicker(std::optional<QColor> answer);
    int Requests() const { return m_requests; }

private:
    std::optional<QColor> m_answer;
    int m_requests = 0;
    ScopedSeam<std::function<std::optional<QColor>(const QColor&, const QString&, QWidget*)>> m_seam;
};

// A clock that stands still until the test moves it.
class ManualClock
{
public:
    ManualClock();
    void AdvanceMilliseconds(double ms) { *m_now += ms * 1000.0; }

private:
    std::shared_ptr<double> m_now;
    ScopedClock m_clock;
};

// The application's menu items by name, made for the test: the window library finds them through its lookup.
class MenuItems
{
public:
    explicit MenuItems(const QStringList& names);
    ~MenuItems();
    QAction* Item(const QString& name) const { return m_items.value(name).get(); }
    // Disables every item, as the menu system does before an enable pass.
    void ResetAll();

private:
    QMap<QString, std::shared_ptr<QAction>> m_items;
};

// Whether the Option (Alt) key reads as down.
class OptionKey
{
public:
    explicit OptionKey(bool down);
    ~OptionKey();
};

} // namespace GuiTestKit
