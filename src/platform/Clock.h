#pragma once

#include "platform/Seam.h"

#include <QtGlobal>

#include <functional>

// The framework's clocks, from one steady clock: `Ticks` (1/60 s) and `Microseconds`. Both are above 0 from the
// first read. A test puts in a clock of its own with a ScopedClock.
namespace Clock {

double Microseconds();
qint64 Ticks();

using Source = std::function<double()>;

} // namespace Clock

// Puts a microsecond source in place of the steady clock (Ticks follows it) for the life of this object.
class ScopedClock : Seam<Clock::Source>::Scoped
{
public:
    explicit ScopedClock(Clock::Source microseconds);
};
