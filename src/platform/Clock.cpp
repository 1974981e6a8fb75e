#include "platform/Clock.h"

#include <chrono>
#include <mutex>

namespace Clock {

namespace {
std::mutex g_mutex;
std::function<double()> g_source;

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
    {
        std::lock_guard lock(g_mutex);
        if (g_source)
            return g_source();
    }
    return steadyMicroseconds();
}

qint64 Ticks()
{
    return qint64(Microseconds() * 60.0 / 1e6);
}

void SetMicrosecondSource(std::function<double()> source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

} // namespace Clock
