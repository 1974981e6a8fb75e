#include "ui/windows/WindowVBK.h"

#include "graphics/ui/InWindowDialogs.h"
#include "ui/windows/ModalSession.h"

#include <QWindow>

// Floating windows would stand above the sheet; they are hidden, last of the list first, and recorded so that the
// sheet's closing shows them again. Already hidden ones are recorded too.
void WindowVBK::hideFloatingWindows()
{
    for (int i = WindowRegistry::WindowCount() - 1; i >= 0; --i) {
        QWidget* window = WindowRegistry::Window(i);
        if (!window || !WindowRegistry::IsFloating(window))
            continue;
        HiddenWindowHandles.append(WindowRegistry::HandleOf(window));
        window->hide();
    }
    HasHiddenFloaters = true;
}

// A sheet is a window-modal dialog over the parent's top-level window, at the top of it and centred. The parent
// is only the window's transient parent, not its owner, so neither window deletes the other; a sheet shown inside
// the window is a part of it, and goes with it.
void WindowVBK::showAsSheetOf(QWidget* parent)
{
    QWidget* owner = parent ? parent->window() : nullptr;
    if (showInside(owner, InWindowDialogs::Place::Top, InWindowDialogs::Blocks::Window)) {
        WindowRegistry::SetFrame(this, WindowRegistry::Sheet);
        m_frame = WindowRegistry::Sheet;
        return;
    }
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Sheet);
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    WindowRegistry::SetFrame(this, WindowRegistry::Sheet);
    m_frame = WindowRegistry::Sheet;
    if (owner) {
        // Told at once, also where a window it could not be shown inside stays with it as a window of its own.
        if (owner != this)
            stayWith(owner);
        const QRect area = owner->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top());
    }
    show();
    raise();
    activateWindow();
}

void WindowVBK::ShowWithin(QWidget* parent, int option)
{
    (void)option;
    if (HideFloatersWhenShowWithin)
        hideFloatingWindows();
    showAsSheetOf(parent);
}

void WindowVBK::ShowModalWithin(QWidget* parent)
{
    hideFloatingWindows();
    showAsSheetOf(parent);
    ModalSession::Run(this, ModalSession::Kind::Sheet);
}

void WindowVBK::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    Show(false);
    ModalSession::Run(this, ModalSession::Kind::Application);
}

// Where the program cannot place windows, a sheet or a modal window that belongs to a window is shown inside it,
// modal to it (or to every window) as a window of its own would be; once it is, it shows there each time.
bool WindowVBK::showInside(QWidget* owner, InWindowDialogs::Place place, InWindowDialogs::Blocks blocks)
{
    if (isWindow() && !InWindowDialogs::Embed(this, owner, place, blocks))
        return false;
    // What shuts the rest of the window out is the window's own part now: the toolkit's modality is for windows.
    setWindowModality(Qt::NonModal);
    show();
    raise();
    return true;
}
