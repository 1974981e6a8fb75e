#pragma once

#include "files/FilePanel.h"
#include "platform/Clock.h"
#include "platform/Presenter.h"
#include "ui/windows/ColorChooser.h"
#include "ui/windows/ControlHeightChecks.h"
#include "ui/windows/MenuPopup.h"
#include "ui/windows/ModalSession.h"
#include "ui/windows/WindowMenuItems.h"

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

class QWidget;

// Stand-ins for everything that would wait on the user, so no window test ever blocks. Each one installs itself
// for the lifetime of the object and puts back what was there before.
namespace GuiTestKit {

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
    ModalSession::ScopedRunner m_seam;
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
    MenuPopup::ScopedRunner m_seam;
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
    ColorChooser::ScopedRunner m_seam;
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
    QAction* Item(const QString& name) const { return m_items.value(name).get(); }
    // Disables every item, as the menu system does before an enable pass.
    void ResetAll();

private:
    QMap<QString, std::shared_ptr<QAction>> m_items;
    WindowMenuItems::ScopedLookup m_seam;
};

// Whether the Option (Alt) key reads as down.
class OptionKey
{
public:
    explicit OptionKey(bool down);

private:
    ControlHeightChecks::ScopedOptionKeyProbe m_seam;
};

} // namespace GuiTestKit
