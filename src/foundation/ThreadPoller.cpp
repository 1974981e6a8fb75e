#include "foundation/ThreadPoller.h"

ThreadPoller::ThreadPoller(int periodMilliseconds, QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(periodMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &ThreadPoller::Tick);
}

ThreadPoller::~ThreadPoller()
{
    KillAll();
}

void ThreadPoller::Track(std::shared_ptr<ThreadVBK> worker)
{
    if (!worker)
        return;
    m_workers.append(std::move(worker));
    Start();
}

void ThreadPoller::Start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void ThreadPoller::Stop()
{
    m_timer.stop();
}

void ThreadPoller::Answer(ThreadVBK& worker)
{
    worker.SetSuspendReasonFinished(true);
    worker.Resume();
}

void ThreadPoller::Tick()
{
    // A handler that runs a nested event loop must not see the next tick inside this one.
    if (m_ticking)
        return;
    m_ticking = true;
    int alive = 0;
    for (const auto& worker : m_workers) {
        if (worker->State() != ThreadVBK::NotRunning)
            ++alive;
    }
    bool dropped = false;
    const QList<std::shared_ptr<ThreadVBK>> workers = m_workers;
    for (const auto& worker : workers) {
        // A handler may have dropped it (KillAll when the owner closes): it is no longer this poller's.
        if (!m_workers.contains(worker))
            continue;
        if (worker->WaitsForOwner()) {
            if (!Reason || Reason(*worker))
                Answer(*worker);
            continue;
        }
        if (worker->State() != ThreadVBK::NotRunning)
            continue;
        if (StartLimit > 0 && worker->Fresh() && !worker->Killed()) {
            if (alive < StartLimit) {
                worker->Run();
                ++alive;
            }
            continue;
        }
        m_workers.removeOne(worker);
        dropped = true;
        if (Ended)
            Ended(worker);
    }
    m_ticking = false;
    if (m_workers.isEmpty() && dropped) {
        m_timer.stop();
        if (AllEnded)
            AllEnded();
    }
}

void ThreadPoller::KillAll()
{
    m_timer.stop();
    for (const auto& worker : m_workers)
        worker->KillVBK();
    m_workers.clear();
}
