#include "platform/WorkPool.h"

#include "platform/ThreadSignalStack.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {

// The one pool of the process, sized to the cores it may use: every parallel step shares its threads.
struct SharedPool
{
    std::mutex mutex;
    WorkPool* pool = nullptr;
};
SharedPool g_shared;

// A child of fork has none of the pool's threads: it makes a pool of its own when it needs one (the parent's is left
// as it was, never touched again).
void lockShared()
{
    g_shared.mutex.lock();
}
void unlockShared()
{
    g_shared.mutex.unlock();
}
void forgetShared()
{
    g_shared.pool = nullptr;
    g_shared.mutex.unlock();
}

} // namespace

WorkPool& WorkPool::Shared()
{
    static const int registered = pthread_atfork(lockShared, unlockShared, forgetShared);
    (void)registered;
    std::lock_guard lock(g_shared.mutex);
    if (!g_shared.pool)
        g_shared.pool = new WorkPool(UsableCores()); // lives as long as the process, as its threads do
    return *g_shared.pool;
}

int WorkPool::UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&set));
}

WorkPool::WorkPool(int threads)
    : m_threadCount(std::max(1, threads))
{
}

int WorkPool::Available() const
{
    std::lock_guard lock(m_mutex);
    size_t queued = 0;
    for (const auto& queue : m_queues)
        queued += queue.size();
    return std::max(0, m_waiting + m_threadCount - m_started - int(queued));
}

void WorkPool::Post(std::function<void()> job, Class jobClass)
{
    std::function<void()> here;
    {
        std::lock_guard lock(m_mutex);
        m_queues[int(jobClass)].push_back(std::move(job));
        size_t queued = 0;
        for (const auto& queue : m_queues)
            queued += queue.size();
        if (size_t(m_waiting) < queued && m_started < m_threadCount) {
            try {
                std::thread([this] { work(); }).detach();
                ++m_started;
            } catch (const std::system_error&) {
                // No thread to be had: the threads there are do it, or without any, this one.
                if (m_started == 0) {
                    here = std::move(m_queues[int(jobClass)].back());
                    m_queues[int(jobClass)].pop_back();
                }
            }
        }
    }
    if (here)
        here();
    else
        m_changed.notify_one();
}

bool WorkPool::takeJob(std::function<void()>& job, bool& background)
{
    for (int c = 0; c < 3; ++c) {
        auto& queue = m_queues[c];
        background = c == int(Class::Background);
        if (queue.empty() || (background && m_backgroundRunning >= std::max(1, m_threadCount - 1)))
            continue;
        job = std::move(queue.front());
        queue.pop_front();
        if (background)
            ++m_backgroundRunning;
        return true;
    }
    return false;
}

void WorkPool::work()
{
    const ThreadSignalStack signalStack;
    pthread_setname_np(pthread_self(), "tarnwick-pool");
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::function<void()> job;
        bool background = false;
        if (!takeJob(job, background)) {
            ++m_waiting;
            m_changed.wait(lock);
            --m_waiting;
            continue;
        }
        lock.unlock();
        job();
        job = nullptr; // what it held goes before the next one begins
        lock.lock();
        if (background) {
            --m_backgroundRunning;
            m_changed.notify_one(); // a background job held back may begin now
        }
    }
}

struct SideJob::State
{
    enum Step { Waiting, Begun, Done, Dropped };
    std::function<void()> job;
    std::atomic<int> step { Waiting };
};

SideJob::SideJob(std::function<void()> job)
{
    WorkPool& pool = WorkPool::Shared();
    if (pool.Available() == 0)
        return;
    m_state = std::make_shared<State>();
    m_state->job = std::move(job);
    pool.Post(
        [state = m_state] {
            int waiting = State::Waiting;
            if (!state->step.compare_exchange_strong(waiting, State::Begun))
                return;
            state->job();
            state->step = State::Done;
            state->step.notify_all();
        },
        WorkPool::Class::Rows);
}

void SideJob::Finish()
{
    if (!m_state)
        return;
    int waiting = State::Waiting;
    if (!m_state->step.compare_exchange_strong(waiting, State::Dropped))
        for (int step = m_state->step.load(); step != State::Done; step = m_state->step.load())
            m_state->step.wait(step);
    m_state.reset();
}
