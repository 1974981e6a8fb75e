#include "foundation/WorkerEndWait.h"

#include "foundation/ThreadVBK.h"
#include "foundation/WorkerWake.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace WorkerEndWait {

bool WaitUntilEnded(const std::vector<std::shared_ptr<ThreadVBK>>& workers, int limitMs)
{
    const auto allEnded = [&workers] {
        return std::all_of(workers.begin(), workers.end(), [](const std::shared_ptr<ThreadVBK>& worker) {
            return !worker || worker->State() == ThreadVBK::NotRunning;
        });
    };
    if (allEnded())
        return true;
    QEventLoop loop;
    // Each worker wakes the wait as it ends: its owner has killed it and no longer answers it, so the wait takes
    // over the owner wake, and lets go of it before it returns.
    const std::function<void()> wake = WorkerWake::Posting(&loop, [&] {
        if (allEnded())
            loop.quit();
    });
    for (const std::shared_ptr<ThreadVBK>& worker : workers)
        if (worker)
            worker->SetOwnerWake(wake);
    if (limitMs != kNoLimit)
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    // One that ended before its wake was set woke its owner instead.
    if (!allEnded())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    for (const std::shared_ptr<ThreadVBK>& worker : workers)
        if (worker)
            worker->SetOwnerWake({});
    return allEnded();
}

// The wait turns the event loop: a worker may wait on the main thread (a message it shows) before its next check point.
void EndAll()
{
    const std::vector<std::shared_ptr<ThreadVBK>> workers = ThreadVBK::Live();
    for (const std::shared_ptr<ThreadVBK>& worker : workers)
        worker->Kill();
    WaitUntilEnded(workers, kNoLimit);
    ThreadVBK::JoinAll();
}

} // namespace WorkerEndWait
