#pragma once

#include "foundation/WindowDimensionsVBK.h"

#include <QPointer>
#include <QTimer>

class WindowVBK;

// Applies a requested geometry to its window and then polls until the window reports it, for at most 5 seconds,
// before telling the window that positioning is complete. Stopped while no wait is running.
class TimerWindowResizeWait : public QTimer
{
public:
    explicit TimerWindowResizeWait(WindowVBK* parent);

    QPointer<WindowVBK> wParent; // cleared by the window's closing, so no wait outlives it

    void BeginWaitForSize(WindowDimensionsVBK dims);
    void FinishUp();

    // How long a wait may take, in seconds, and how often it polls (the window's own events run in between).
    static constexpr double kWaitLimitSeconds = 5.0;
    static constexpr int kPollMilliseconds = 15;

private:
    void Action();
    bool reachedDestination() const;

    double StartedTotalSeconds = 0;
    WindowDimensionsVBK DestinationDimensions;
};
