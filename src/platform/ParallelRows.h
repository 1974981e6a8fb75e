#pragma once

#include "platform/ThreadSignalStack.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// While one lives on a thread, parallelRows does every band on that thread: for work already spread over the cores
// one item per thread (the intake's thumbnail makers), where starting row threads would only add their cost.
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

// The one place that spreads pixel work over the cores. `fn(first, last)` processes rows [first, last); bands are
// handed out from a shared counter so that uneven rows balance. Small jobs run on the calling thread, where
// starting threads would cost more than the work. An exception thrown by `fn` is rethrown on the calling thread
// after every band has stopped.
template <typename Fn> void parallelRows(int height, Fn&& fn, qint64 pixelsPerRow = 1024)
{
    if (height <= 0)
        return;
    constexpr qint64 kMinPixelsPerBand = 64 * 1024;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bandRows = int(std::max<qint64>(1, kMinPixelsPerBand / std::max<qint64>(1, pixelsPerRow)));
    const int bands = (height + bandRows - 1) / bandRows;
    const int workers = InlineRows::Active() ? 1 : std::min(cores, bands);
    if (workers <= 1) {
        fn(0, height);
        return;
    }

    std::atomic<int> next { 0 };
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        try {
            for (int band = next++; band < bands; band = next++)
                fn(band * bandRows, std::min(height, (band + 1) * bandRows));
        } catch (...) {
            next = bands; // the others stop at their next band
            std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    try {
        for (int i = 1; i < workers; ++i)
            threads.emplace_back([&work] {
                const ThreadSignalStack signalStack;
                work();
            });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones already started and this one share the bands.
    }
    work();
    for (auto& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}
