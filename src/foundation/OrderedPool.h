#pragma once

#include "platform/Interruption.h"
#include "platform/ThreadSignalStack.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

// A few helper threads that run a worker's jobs side by side while the worker takes the results back in the order it
// gave the jobs. The worker keeps the pool bounded itself: it takes the oldest result before it gives more jobs than
// it wants to hold. A job runs under the interruption check of the thread that gave it, so a killed worker's jobs
// stop part-way too. A job's exception comes back from TakeFront. Going away, the pool drops the jobs not yet begun
// (with whatever they hold) and waits for those under way.
template <class T> class OrderedPool
{
public:
    // `niceness` above 0 lowers the helpers' priority as the background intake lowers its own.
    explicit OrderedPool(int threads, int niceness = 0)
        : m_threadCount(std::max(1, threads))
        , m_niceness(niceness)
    {
    }
    ~OrderedPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    void Submit(std::function<T()> job)
    {
        std::shared_ptr<Slot> inlineSlot;
        {
            std::lock_guard lock(m_mutex);
            m_slots.push_back(
                std::make_shared<Slot>(std::move(job), Interruption::Current(), Interruption::CurrentHub()));
            if (int(m_threads.size()) < m_threadCount && m_idle == 0) {
                try {
                    m_threads.emplace_back([this] {
                        const ThreadSignalStack signalStack;
                        work();
                    });
                } catch (const std::system_error&) {
                    // No thread to be had: without a helper at all, the caller does the job itself.
                    if (m_threads.empty()) {
                        inlineSlot = m_slots.back();
                        inlineSlot->begun = true;
                    }
                }
            }
        }
        if (inlineSlot)
            run(*inlineSlot);
        m_changed.notify_all();
    }

    // Jobs given and not yet taken back.
    size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_slots.size();
    }
    bool FrontReady() const
    {
        std::lock_guard lock(m_mutex);
        return !m_slots.empty() && m_slots.front()->done;
    }

    // The oldest job's result, once it is done. `checkPoint` runs first and again whenever the wait is woken (by the
    // job's end, or by a kill of the work the calling thread belongs to): a killed worker leaves there by its
    // exception, even when the job is done or failed by the kill itself, and from then on no job begins, as the
    // worker is not coming back for it.
    T TakeFront(const std::function<void()>& checkPoint = {})
    {
        const Interruption::OnRequest wake([this] {
            std::lock_guard lock(m_mutex);
            m_changed.notify_all();
        });
        std::unique_lock lock(m_mutex);
        const std::shared_ptr<Slot> slot = m_slots.front();
        for (bool first = true; first || !slot->done; first = false) {
            if (!first)
                m_changed.wait(lock, [&] { return slot->done || Interruption::Requested(); });
            if (checkPoint) {
                lock.unlock();
                try {
                    checkPoint();
                } catch (...) {
                    lock.lock();
                    m_closing = true;
                    throw;
                }
                lock.lock();
            }
        }
        m_slots.pop_front();
        if (slot->failure)
            std::rethrow_exception(slot->failure);
        return std::move(*slot->result);
    }

private:
    struct Slot
    {
        Slot(std::function<T()> j, Interruption::Check c, Interruption::HubRef h)
            : job(std::move(j))
            , check(std::move(c))
            , hub(std::move(h))
        {
        }
        std::function<T()> job;
        Interruption::Check check; // the giving thread's
        Interruption::HubRef hub;

        bool begun = false;
        bool done = false;
        std::optional<T> result;
        std::exception_ptr failure;
    };

    void work()
    {
        if (m_niceness > 0)
            setpriority(PRIO_PROCESS, gettid(), m_niceness);
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_closing)
                return;
            std::shared_ptr<Slot> slot;
            for (const std::shared_ptr<Slot>& s : m_slots) {
                if (!s->begun) {
                    slot = s;
                    break;
                }
            }
            if (!slot) {
                ++m_idle;
                m_changed.wait(lock);
                --m_idle;
                continue;
            }
            slot->begun = true;
            lock.unlock();
            run(*slot);
            lock.lock();
        }
    }

    void run(Slot& slot)
    {
        std::optional<T> result;
        std::exception_ptr failure;
        try {
            const Interruption::Scope interruption(slot.check, slot.hub);
            result.emplace(slot.job());
        } catch (...) {
            failure = std::current_exception();
        }
        slot.job = nullptr; // what the job held goes now, not when its result is taken
        std::lock_guard lock(m_mutex);
        slot.result = std::move(result);
        slot.failure = failure;
        slot.done = true;
        m_changed.notify_all();
    }

    const int m_threadCount;
    const int m_niceness;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Slot>> m_slots;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    bool m_closing = false;
};
