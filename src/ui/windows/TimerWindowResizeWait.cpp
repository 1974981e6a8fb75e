/*
 * Moves and sizes a window, then polls until its rectangle agrees with the request or the time
 * limit passes. BeginWaitForSize stores the target and the start time, applies the geometry and
 * starts the timer, whose timeouts run Action. Success and timeout both end in FinishUp, which
 * reports to the window; if the window has gone, the timer just stops.
 */
#include "ui/windows/TimerWindowResizeWait.h"

#include "foundation/GlobalMethods.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"
#include "ui/windows/WindowVBK.h"

namespace {
double nowSeconds()
{
    return Clock::Microseconds() / 1e6;
}
} // namespace

TimerWindowResizeWait::TimerWindowResizeWait(WindowVBK* parent)
    : wParent(parent)
{
    setInterval(kPollMilliseconds);
    connect(this, &QTimer::timeout, this, [this] { Action(); });
}

void TimerWindowResizeWait::BeginWaitForSize(WindowDimensionsVBK dims)
{
    WindowVBK* window = wParent;
    if (!window)
        return;
    DestinationDimensions = dims;
    StartedTotalSeconds = nowSeconds();
    if (dims.HeightSet || window->height() < window->minimumHeight())
        window->SetHeight(dims.Height);
    if (dims.TopSet)
        window->SetTop(dims.Top);
    if (dims.LeftSet)
        window->SetLeft(dims.Left);
    if (dims.WidthSet || window->width() < window->minimumWidth())
        window->SetWidth(dims.Width);
    // Starting a running timer restarts it, so a second request replaces the target and the
    // deadline of the first.
    start();
}

bool TimerWindowResizeWait::reachedDestination() const
{
    int top = 0, left = 0, width = 0, height = 0;
    wParent->GetWindowRect(top, left, width, height);
    const WindowDimensionsVBK& d = DestinationDimensions;
    // A part that was not requested counts as reached, so a request with nothing set ends at the
    // first poll. The caller must have checked wParent.
    return (!d.TopSet || top == d.Top) && (!d.LeftSet || left == d.Left) && (!d.WidthSet || width == d.Width)
        && (!d.HeightSet || height == d.Height);
}

void TimerWindowResizeWait::Action()
{
    if (!wParent) {
        stop();
        return;
    }
    // A wait begun at 100.0 seconds checks the geometry on polls before 105.0; the first poll from
    // then on gives up and finishes anyway.
    if (nowSeconds() < StartedTotalSeconds + kWaitLimitSeconds) {
        if (reachedDestination())
            FinishUp();
        return;
    }
    if (GlobalMethods::DebuggingEnabledVBK()) {
        int top = 0, left = 0, width = 0, height = 0;
        wParent->GetWindowRect(top, left, width, height);
        const WindowDimensionsVBK& d = DestinationDimensions;
        SystemLog::Log(QStringLiteral("Window did not get to desired position. Showing by default."));
        SystemLog::Log(QStringLiteral("Desired/Current Top: %1/%2").arg(d.Top).arg(top));
        SystemLog::Log(QStringLiteral("Desired/Current Left: %1/%2").arg(d.Left).arg(left));
        SystemLog::Log(QStringLiteral("Desired/Current Width: %1/%2").arg(d.Width).arg(width));
        SystemLog::Log(QStringLiteral("Desired/Current Height: %1/%2").arg(d.Height).arg(height));
    }
    FinishUp();
}

void TimerWindowResizeWait::FinishUp()
{
    // Stopping comes before the call, so a new wait begun from within PositioningCompleteVBK keeps
    // running.
    stop();
    if (wParent)
        wParent->PositioningCompleteVBK();
}
