#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>

// While one lives on a thread, parallelRows does every band on that thread: for work already spread over the cores
// one item per thread (the intake's thumbnail makers), where handing bands out would only add its cost.
class InlineRows
{
public:
    InlineRows()
        : m_before(std::exchange(Active(), true))
    {
    }
    ~InlineRows() { Active() = m_before; }
    InlineRows(const InlineRows&) = delete;
    InlineRows& operator=(const InlineRows&) = delete;

    static bool& Active()
    {
        static thread_local bool active = false;
        return active;
    }

private:
    bool m_before;
};

namespace ParallelRowsDetail {

// Runs band(context, b) once for every b in [0, bands), each on the calling thread or on a helper: one of the pool's
// threads to be had at the call, at most one fewer than the pool has (the caller is one). Which thread takes which
// band is the scheduler's: helpers woken first may take every band, the caller none. Returns once every band has run;
// rethrows the first exception of a band.
void Run(int bands, void* context, void (*band)(void*, int));

} // namespace ParallelRowsDetail

// The one place that spreads pixel work over the cores. `fn(first, last)` processes rows [first, last); bands are
// handed out from a shared counter so that uneven rows balance. The calling thread takes bands from it, and so do the
// pool's threads that have nothing else to do at the call; which of them takes which band, and whether the caller
// takes any, is the scheduler's. With no pool thread to be had (work already spread over the cores one picture per
// thread), every band runs on the calling thread. No thread of its own is started for a call: the bands of every call
// run on the caller and the pool's threads, kept from call to call. Small jobs run on the calling thread in one call.
// Returns once every row is done; an exception thrown by `fn` is rethrown on the calling thread after every band has
// stopped.
template <typename Fn> void parallelRows(int height, Fn&& fn, qint64 pixelsPerRow = 1024)
{
    if (height <= 0)
        return;
    constexpr qint64 kMinPixelsPerBand = 64 * 1024;
    const int bandRows = int(std::max<qint64>(1, kMinPixelsPerBand / std::max<qint64>(1, pixelsPerRow)));
    const int bands = (height + bandRows - 1) / bandRows;
    if (bands <= 1 || InlineRows::Active()) {
        fn(0, height);
        return;
    }
    auto band = [&](int b) { fn(b * bandRows, std::min(height, (b + 1) * bandRows)); };
    ParallelRowsDetail::Run(bands, &band, [](void* context, int b) { (*static_cast<decltype(band)*>(context))(b); });
}
