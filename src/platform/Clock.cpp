#include "platform/Clock.h"

#include <chrono>

namespace Clock {

namespace {

Seam<Source>& source()
{
    static Seam<Source> seam;
    return seam;
}

double steadyMicroseconds()
{
    using namespace std::chrono;
    // Offset by one second so that no caller ever reads 0 (callers use 0 as "never").
    static const auto start = steady_clock::now() - seconds(1);
    return double(duration_cast<microseconds>(steady_clock::now() - start).count());
}

} // namespace

double Microseconds()
{
    if (const Source fake = source().Get())
        return fake();
    return steadyMicroseconds();
}

qint64 Ticks()
{
    return qint64(Microseconds() * 60.0 / 1e6);
}

} // namespace Clock

ScopedClock::ScopedClock(Clock::Source microseconds)
    : Scoped(Clock::source(), std::move(microseconds))
{
}
