#include "foundation/ThreadPoller.h"

#include "foundation/WorkerWake.h"

#include <unordered_set>

ThreadPoller::ThreadPoller(int periodMilliseconds, QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(periodMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &ThreadPoller::Tick);
    m_wake = WorkerWake::Posting(this, [this] {
        if (m_timer.isActive())
            m_timer.start(); // this tick stands for the timer's next one
        Tick();
    });
}

ThreadPoller::~ThreadPoller()
{
    KillAll();
}

void ThreadPoller::Track(std::shared_ptr<ThreadVBK> worker)
{
    if (!worker)
        return;
    wakeOnWait(*worker);
    if (StartLimit > 0 && worker->State() == ThreadVBK::NotRunning && worker->Fresh() && !worker->Killed())
        m_queued.push_back(std::move(worker));
    else
        m_started.push_back(std::move(worker));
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

void ThreadPoller::wakeOnWait(ThreadVBK& worker)
{
    worker.SetOwnerWake(m_wake);
    if (worker.WaitsForOwner()) // it began waiting before it was tracked
        m_wake();
}

void ThreadPoller::Answer(ThreadVBK& worker)
{
    worker.SetSuspendReasonFinished(true);
    worker.Resume();
}

void ThreadPoller::startQueued()
{
    if (m_queued.empty())
        return;
    int alive = 0;
    for (const auto& worker : m_started)
        alive += worker->State() != ThreadVBK::NotRunning;
    while (alive < StartLimit && !m_queued.empty()) {
        std::shared_ptr<ThreadVBK> worker = std::move(m_queued.front());
        m_queued.pop_front();
        // One killed or started elsewhere while it waited still goes through the started list, to be dropped there.
        if (worker->Fresh() && !worker->Killed()) {
            worker->Run();
            ++alive;
        }
        m_started.push_back(std::move(worker));
    }
}

void ThreadPoller::Tick()
{
    // A handler that runs a nested event loop must not see the next tick inside this one.
    if (m_ticking)
        return;
    m_ticking = true;
    const quint64 generation = m_generation;
    bool dropped = false;
    std::vector<std::shared_ptr<ThreadVBK>> ended;
    // Handlers may track new workers; those wait for the next tick.
    const size_t count = m_started.size();
    for (size_t i = 0; i < count && generation == m_generation; ++i) {
        const std::shared_ptr<ThreadVBK> worker = m_started[i];
        if (worker->WaitsForOwner()) {
            if (!Reason || Reason(*worker))
                Answer(*worker);
        } else if (worker->State() == ThreadVBK::NotRunning) {
            ended.push_back(worker);
        }
    }
    // A handler that dropped every worker (KillAll when the owner closes) has made them no longer this poller's.
    if (generation == m_generation) {
        std::unordered_set<const ThreadVBK*> gone;
        for (const auto& worker : ended)
            gone.insert(worker.get());
        if (!gone.empty())
            std::erase_if(m_started, [&](const auto& worker) { return gone.count(worker.get()) > 0; });
        for (const auto& worker : ended) {
            noWake(*worker);
            dropped = true;
            if (Ended)
                Ended(worker);
            if (generation != m_generation)
                break;
        }
        if (generation == m_generation)
            startQueued();
    }
    m_ticking = false;
    if (Count() == 0 && dropped) {
        m_timer.stop();
        if (AllEnded)
            AllEnded();
    }
}

void ThreadPoller::KillAll()
{
    m_timer.stop();
    ++m_generation;
    for (const auto& worker : m_started) {
        noWake(*worker);
        worker->Kill();
    }
    for (const auto& worker : m_queued) {
        noWake(*worker);
        worker->Kill();
    }
    m_started.clear();
    m_queued.clear();
}
