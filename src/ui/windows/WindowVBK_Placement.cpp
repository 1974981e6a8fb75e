/*
 * Moves, centres and measures the window in the coordinates of its content area, without the
 * frame. WindowPlacement does the arithmetic from the screens, sizes and limits it is given; m_fit
 * adjusts to the screen first, and the virtual setters or setGeometry apply the result. A restored
 * size is not applied at once but handed to tmrWindowResizeWait.
 */
#include "ui/windows/WindowVBK.h"

#include "foundation/GlobalMethods.h"
#include "platform/SystemLog.h"
#include "ui/windows/TimerWindowResizeWait.h"
#include "ui/windows/WindowPlacement.h"
#include "ui/windows/WindowScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

WindowPlacement::Window limitsOf(const QWidget& w)
{
    return { w.geometry().left(), w.width(), w.minimumWidth(), w.minimumHeight(), w.maximumWidth(), w.maximumHeight() };
}

} // namespace

void WindowVBK::PositionWindowStrVBK(
    const QString& top, const QString& left, const QString& width, const QString& height)
{
    WindowPlacement::Plan plan = WindowPlacement::PlanFromStrings(top, left, width, height,
        WindowPlacement::CurrentScreens(), GetWindowFrameHeight(), GlobalMethods::GetMenuBarHeight(), limitsOf(*this));
    // Adjusted before anything uses the plan, so the wait below starts with the fitted dimensions.
    m_fit->FitPlacement(plan.dims);
    if (plan.moveLeftNow)
        SetLeft(*plan.moveLeftNow);
    InitializeWindow();
    tmrWindowResizeWait->wParent = this;
    tmrWindowResizeWait->BeginWaitForSize(plan.dims);
}

void WindowVBK::SetWindowCenterVBK()
{
    // Centred at the size the window has on the main screen.
    m_fit->Fit(QGuiApplication::primaryScreen());
    const QPoint topLeft = WindowPlacement::CenterTopLeft(WindowPlacement::CurrentScreens(), width(), height(),
        GetWindowFrameHeight(), GlobalMethods::GetMenuBarHeight());
    SetTop(topLeft.y());
    SetLeft(topLeft.x());
}

void WindowVBK::CentreOverVBK(QWidget* owner, QPoint shift)
{
    QWidget* top = owner ? owner->window() : nullptr;
    QScreen* screen = top ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred at the size the window has on that screen.
    m_fit->Fit(screen);
    const QRect available = screen->availableGeometry();
    const bool shown = top && top->isVisible();
    // Not shown yet, this window has no frame: the window manager gives it one like its owner's.
    const QRect ownerFrame = shown ? top->frameGeometry() : available;
    const QRect ownerArea = shown ? top->geometry() : available;
    // Frame thickness on each side: an owner framed at (100,100) sized 808x634 with content at
    // (104,130) sized 800x600 gives 4, 30, 4, 4. With no shown owner both rectangles are the free
    // area, so the margins are 0.
    const QMargins frame(ownerArea.left() - ownerFrame.left(), ownerArea.top() - ownerFrame.top(),
        ownerFrame.right() - ownerArea.right(), ownerFrame.bottom() - ownerArea.bottom());
    const QPoint framed = WindowPlacement::CentredOver(ownerFrame.translated(shift), size().grownBy(frame), available);
    // The content's place, which the window manager keeps whatever frame it adds.
    setGeometry(QRect(framed + QPoint(frame.left(), frame.top()), size()));
}

int WindowVBK::ScreenIndexVBK() const
{
    return WindowPlacement::ScreenIndex(geometry(), WindowPlacement::CurrentScreens());
}

int WindowVBK::GetWindowFrameHeight() const
{
    // Top and bottom frame together, 34 for a frame of 30 and 4; it is 0 while the window has no
    // frame.
    return frameGeometry().height() - height();
}

void WindowVBK::GetWindowRect(int& top, int& left, int& width, int& height) const
{
    const QRect area = geometry();
    top = area.top();
    left = area.left();
    width = area.width();
    height = area.height();
}

void WindowVBK::PositioningCompleteVBK()
{
    if (GlobalMethods::DebuggingEnabledVBK())
        SystemLog::Log(QStringLiteral("WindowVBK.PositioningComplete"));
    PositioningComplete();
}

void WindowVBK::SetTop(int value)
{
    // Not move(), which places the frame's corner: with a title bar of 30 the content would land
    // 30 too low.
    setGeometry(geometry().left(), value, width(), height());
}

void WindowVBK::SetLeft(int value)
{
    setGeometry(value, geometry().top(), width(), height());
}

void WindowVBK::SetWidth(int value)
{
    resize(value, height());
}

void WindowVBK::SetHeight(int value)
{
    resize(width(), value);
}
