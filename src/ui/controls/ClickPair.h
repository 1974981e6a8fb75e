#pragma once

#include "platform/Clock.h"

// The drawn buttons' own double click: a press at most 30 ticks after the previous one completes a pair, unless that
// previous press completed one itself, so three quick presses make one double click, not two.
class ClickPair
{
public:
    // Records a press; true when it completes a double click.
    bool Press()
    {
        const double now = double(Clock::Ticks());
        mSecond = now <= mLastTicks + 30 && !mSecond;
        mLastTicks = now;
        return mSecond;
    }
    // The last press completed a double click.
    bool Second() const { return mSecond; }

private:
    double mLastTicks = 0;
    bool mSecond = false;
};
