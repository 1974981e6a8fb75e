#pragma once

#include "platform/Interruption.h"
#include "platform/WorkPool.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A worker's jobs run side by side on the pool's threads while the worker takes the results back in the order it
// gave the jobs. The worker keeps the pool bounded itself: it takes the oldest result before it gives more jobs than
// it wants to hold. A job runs under the interruption check of the thread that gave it, so a killed worker's jobs
// stop part-way too. A job's exception comes back from TakeFront. Going away, the pool drops the jobs not yet begun
// (with whatever they hold) and waits for those under way.
template <class T> class OrderedPool
{
public:
    // At most `jobsAtOnce` of its jobs run at once, in the pool's class `jobClass`.
    explicit OrderedPool(int jobsAtOnce, WorkPool::Class jobClass = WorkPool::Class::Foreground)
        : m_state(std::make_shared<State>(std::max(1, jobsAtOnce), jobClass))
    {
    }
    ~OrderedPool()
    {
        std::unique_lock lock(m_state->mutex);
        m_state->closing = true;
        m_state->jobs.clear();
        m_state->changed.wait(lock, [this] { return m_state->running == 0; });
    }
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // `cost`: how long the job takes, as a number to compare. Of the jobs waiting, the costliest begins first (the
    // oldest of equal ones), so that a long one given late does not end the work alone.
    void Submit(std::function<T()> job, qint64 cost = 0)
    {
        std::unique_lock lock(m_state->mutex);
        m_state->jobs.push_back(
            std::make_shared<Slot>(std::move(job), cost, Interruption::Current(), Interruption::CurrentHub()));
        if (m_state->helpers >= m_state->jobsAtOnce)
            return;
        ++m_state->helpers;
        lock.unlock(); // the pool may run the helper right here
        WorkPool::Shared().Post([state = m_state] { State::Help(state); }, m_state->jobClass);
    }

    // Jobs given and not yet taken back.
    size_t Size() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->jobs.size();
    }
    bool FrontReady() const
    {
        std::lock_guard lock(m_state->mutex);
        return !m_state->jobs.empty() && m_state->jobs.front()->done;
    }

    // The oldest job's result, once it is done. `checkPoint` runs first and again whenever the wait is woken (by the
    // job's end, or by a kill of the work the calling thread belongs to): a killed worker leaves there by its
    // exception, even when the job is done or failed by the kill itself, and from then on no job begins, as the
    // worker is not coming back for it. With `recheck` above 0 `checkPoint` also runs each time the wait has lasted
    // that long.
    T TakeFront(const std::function<void()>& checkPoint = {}, std::chrono::milliseconds recheck = {})
    {
        State& s = *m_state;
        const Interruption::OnRequest wake([&s] {
            std::lock_guard lock(s.mutex);
            s.changed.notify_all();
        });
        std::unique_lock lock(s.mutex);
        const std::shared_ptr<Slot> slot = s.jobs.front();
        for (bool first = true; first || !slot->done; first = false) {
            if (!first) {
                const auto woken = [&] { return slot->done || Interruption::Requested(); };
                if (recheck.count() > 0 && checkPoint)
                    s.changed.wait_for(lock, recheck, woken);
                else
                    s.changed.wait(lock, woken);
            }
            if (checkPoint) {
                lock.unlock();
                try {
                    checkPoint();
                } catch (...) {
                    lock.lock();
                    s.closing = true;
                    throw;
                }
                lock.lock();
            }
        }
        s.jobs.pop_front();
        if (slot->failure)
            std::rethrow_exception(slot->failure);
        return std::move(*slot->result);
    }

private:
    struct Slot
    {
        Slot(std::function<T()> j, qint64 cost, Interruption::Check c, Interruption::HubRef h)
            : job(std::move(j))
            , cost(cost)
            , check(std::move(c))
            , hub(std::move(h))
        {
        }
        std::function<T()> job;
        qint64 cost = 0;
        Interruption::Check check; // the giving thread's
        Interruption::HubRef hub;

        bool begun = false;
        bool done = false;
        std::optional<T> result;
        std::exception_ptr failure;
    };

    // Shared with the helpers on the pool's threads, which may begin after the pool went (and then do nothing).
    struct State
    {
        State(int n, WorkPool::Class c)
            : jobsAtOnce(n)
            , jobClass(c)
        {
        }

        // A helper: runs the jobs not yet begun, costliest first, until there are none.
        static void Help(const std::shared_ptr<State>& self)
        {
            std::unique_lock lock(self->mutex);
            for (;;) {
                std::shared_ptr<Slot> slot;
                for (const std::shared_ptr<Slot>& s : self->jobs)
                    if (!s->begun && (!slot || s->cost > slot->cost))
                        slot = s;
                if (!slot || self->closing)
                    break;
                slot->begun = true;
                ++self->running;
                lock.unlock();
                run(*slot);
                lock.lock();
                slot->done = true;
                --self->running;
                self->changed.notify_all();
            }
            --self->helpers;
        }

        static void run(Slot& slot)
        {
            try {
                const Interruption::Scope interruption(slot.check, slot.hub);
                slot.result.emplace(slot.job());
            } catch (...) {
                slot.failure = std::current_exception();
            }
            slot.job = nullptr; // what the job held goes now, not when its result is taken
        }

        const int jobsAtOnce;
        const WorkPool::Class jobClass;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::shared_ptr<Slot>> jobs;
        int helpers = 0; // given to the pool and not yet ended
        int running = 0; // jobs under way
        bool closing = false;
    };

    std::shared_ptr<State> m_state;
};
