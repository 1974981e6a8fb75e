#include "foundation/WorkerEndWait.h"

#include "foundation/ThreadVBK.h"

#include <QDeadlineTimer>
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
    const QDeadlineTimer deadline(limitMs);
    QEventLoop loop;
    // A worker ends at its next check point, within milliseconds: a short poll costs less than a wake-up hook shared
    // with the owner's own poller.
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (allEnded() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return allEnded();
}

} // namespace WorkerEndWait
