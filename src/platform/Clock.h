#pragma once

#include <QtGlobal>

#include <functional>

// The framework's clocks, from one steady clock: `Ticks` (1/60 s) and `Microseconds`. Both are above 0 from the
// first read. Tests may put in a clock of their own.
namespace Clock {

double Microseconds();
qint64 Ticks();

// Replaces the microsecond source (Ticks follows it); an empty function restores the steady clock.
void SetMicrosecondSource(std::function<double()> source);

} // namespace Clock
