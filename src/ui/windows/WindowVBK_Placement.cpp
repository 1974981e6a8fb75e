#include "ui/windows/WindowVBK.h"

#include "foundation/GlobalMethods.h"
#include "platform/SystemLog.h"
#include "ui/windows/TimerWindowResizeWait.h"
#include "ui/windows/WindowFit.h"
#include "ui/windows/WindowPlacement.h"
#include "ui/windows/WindowScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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
    fitPlacement(plan.dims);
    if (plan.moveLeftNow)
        SetLeft(*plan.moveLeftNow);
    InitializeWindow();
    tmrWindowResizeWait->wParent = this;
    tmrWindowResizeWait->BeginWaitForSize(plan.dims);
}

// A placement saved on a larger screen, or on a screen gone since, is brought within the free area of the screen it
// lands on: the window's limits become that screen's first, then the saved size and place keep within them.
void WindowVBK::fitPlacement(WindowDimensionsVBK& dims)
{
    WindowDimensionsVBK& d = dims;
    const QRect saved(d.LeftSet ? d.Left : geometry().left(), d.TopSet ? d.Top : geometry().top(),
        d.WidthSet ? d.Width : width(), d.HeightSet ? d.Height : height());
    QScreen* screen = QGuiApplication::screenAt(saved.center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    m_fit->Fit(screen);
    const QRect room = m_fit->Room(screen);
    d.Width = std::clamp(d.Width, minimumWidth(), std::max(minimumWidth(), std::min(maximumWidth(), room.width())));
    d.Height
        = std::clamp(d.Height, minimumHeight(), std::max(minimumHeight(), std::min(maximumHeight(), room.height())));
    const QMargins frame = m_fit->Frame();
    const QRect framed = QRect(d.Left, d.Top, d.Width, d.Height).marginsAdded(frame);
    const QPoint at = WindowFit::Within(framed, screen->availableGeometry()) + QPoint(frame.left(), frame.top());
    d.Left = at.x();
    d.Top = at.y();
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
