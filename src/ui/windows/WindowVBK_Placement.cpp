#include "ui/windows/WindowVBK.h"

#include "foundation/GlobalMethods.h"
#include "platform/SystemLog.h"
#include "ui/windows/TimerWindowResizeWait.h"
#include "ui/windows/WindowPlacement.h"

namespace {

WindowPlacement::Window limitsOf(const QWidget& w)
{
    return { w.geometry().left(), w.width(), w.minimumWidth(), w.minimumHeight(), w.maximumWidth(), w.maximumHeight() };
}

} // namespace

void WindowVBK::PositionWindowStrVBK(
    const QString& top, const QString& left, const QString& width, const QString& height)
{
    const WindowPlacement::Plan plan = WindowPlacement::PlanFromStrings(top, left, width, height,
        WindowPlacement::CurrentScreens(), GetWindowFrameHeight(), GlobalMethods::GetMenuBarHeight(), limitsOf(*this));
    if (plan.moveLeftNow)
        SetLeft(*plan.moveLeftNow);
    InitializeWindow();
    tmrWindowResizeWait->wParent = this;
    tmrWindowResizeWait->BeginWaitForSize(plan.dims);
}

void WindowVBK::SetWindowCenterVBK()
{
    const QPoint topLeft = WindowPlacement::CenterTopLeft(WindowPlacement::CurrentScreens(), width(), height(),
        GetWindowFrameHeight(), GlobalMethods::GetMenuBarHeight());
    SetTop(topLeft.y());
    SetLeft(topLeft.x());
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
