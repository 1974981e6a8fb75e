#pragma once

#include "engine/ReadAheadBudget.h"
#include "platform/Interruption.h"
#include "platform/WorkPool.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// A batch run's work ahead of itself, image by image on the pool's threads: each image's estimate first (a header
// read), then its work once the budget lets it begin (ReadAheadBudget). The run takes the results in list order, each
// once. Jobs run under the check of the thread that made this, and stop at their next interruption point once this
// goes (a cancel, the end of the run). Going away, it drops the results not taken and waits for the jobs under way.
template <class T> class ReadAhead
{
public:
    // What an image's work will hold at most, and how long it takes (a number to compare with other images').
    struct Estimate
    {
        qint64 bytes = 0;
        qint64 cost = 0;
    };
    struct Work
    {
        // The image's estimate; on a pool thread. Must not throw.
        std::function<Estimate(int)> estimate;
        // The image's work; on a pool thread. Only an interruption may leave it.
        std::function<T(int)> work;
        // What a finished result holds until the run gives the image back.
        std::function<qint64(const T&)> holds;
    };

    ReadAhead(int images, qint64 limit, int window, Work work)
        : m_state(std::make_shared<State>(images, limit, window, WorkPool::Shared().Threads(), std::move(work)))
    {
        m_state->check = Interruption::Current();
        m_state->hub = Interruption::CurrentHub();
        std::unique_lock lock(m_state->mutex);
        State::Schedule(m_state, lock);
    }
    ~ReadAhead()
    {
        std::unique_lock lock(m_state->mutex);
        m_state->closing = true;
        m_state->results.clear();
        m_state->changed.wait(lock, [this] { return m_state->running == 0; });
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Image `index`'s result, the next in list order, once its work is done. `checkPoint` runs first and whenever
    // the wait is woken (by a job's end, or by a kill of the work the calling thread belongs to), and with `recheck`
    // above 0 also each time the wait has lasted that long.
    T Take(int index, const std::function<void()>& checkPoint, std::chrono::milliseconds recheck = {})
    {
        State& s = *m_state;
        const Interruption::OnRequest wake([&s] {
            std::lock_guard lock(s.mutex);
            s.changed.notify_all();
        });
        std::unique_lock lock(s.mutex);
        s.front = index;
        State::Schedule(m_state, lock);
        for (bool first = true; first || !s.results[size_t(index)]; first = false) {
            if (!first) {
                const auto woken = [&] { return s.results[size_t(index)] || Interruption::Requested(); };
                if (recheck.count() > 0)
                    s.changed.wait_for(lock, recheck, woken);
                else
                    s.changed.wait(lock, woken);
            }
            lock.unlock();
            checkPoint();
            lock.lock();
        }
        Result result = std::move(*s.results[size_t(index)]);
        s.results[size_t(index)].reset();
        s.front = index + 1;
        State::Schedule(m_state, lock);
        if (result.failure)
            std::rethrow_exception(result.failure);
        return std::move(*result.value);
    }

    // Whether image `index`'s result is there to be taken.
    bool Done(int index) const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->results[size_t(index)].has_value();
    }

    // The run is done with image `index`: what it held is given back.
    void Release(int index)
    {
        std::unique_lock lock(m_state->mutex);
        m_state->budget.Release(index);
        State::Schedule(m_state, lock);
    }

    // What the images begun and not given back hold now (their estimates while under way).
    qint64 Held() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->budget.Held();
    }

private:
    struct Result
    {
        std::optional<T> value;
        std::exception_ptr failure;
    };

    // Shared with the jobs, which may outlive the ReadAhead by a moment (a job that begins after it went does
    // nothing).
    struct State
    {
        State(int images, qint64 limit, int window, int threads, Work w)
            : work(std::move(w))
            , budget(images, limit, window, threads)
            , probed(size_t(images), false)
            , results(size_t(images))
            , window(window)
        {
        }

        // Gives the pool the estimates of the images in the window, and the works the budget lets begin. Called
        // with the lock held; it is let go while the jobs are handed over (the pool may run one right here).
        static void Schedule(const std::shared_ptr<State>& self, std::unique_lock<std::mutex>& lock)
        {
            if (self->closing)
                return;
            WorkPool& pool = WorkPool::Shared();
            std::vector<std::function<void()>> jobs;
            const int count = int(self->probed.size());
            for (int i = self->front; i < std::min(count, self->front + self->window); ++i) {
                if (self->probed[size_t(i)])
                    continue;
                self->probed[size_t(i)] = true;
                jobs.push_back([self, i] {
                    const Estimate estimate = self->work.estimate(i);
                    std::unique_lock lock(self->mutex);
                    self->budget.SetEstimate(i, estimate.bytes, estimate.cost);
                    Schedule(self, lock);
                });
            }
            while (self->working < pool.Threads()) {
                const int i = self->budget.Begin(self->front);
                if (i < 0)
                    break;
                ++self->working;
                jobs.push_back([self, i] {
                    Result result;
                    try {
                        result.value.emplace(self->work.work(i));
                    } catch (...) {
                        result.failure = std::current_exception();
                    }
                    std::unique_lock lock(self->mutex);
                    --self->working;
                    if (self->closing)
                        return;
                    self->budget.Finished(i, result.value ? self->work.holds(*result.value) : 0);
                    self->results[size_t(i)] = std::move(result);
                    self->changed.notify_all();
                    Schedule(self, lock);
                });
            }
            self->running += int(jobs.size());
            lock.unlock();
            for (std::function<void()>& job : jobs)
                pool.Post(
                    [self, job = std::move(job)] {
                        // Under the run's check, or this one's end.
                        if (!self->closing) {
                            const Interruption::Scope scope(
                                [self] { return self->closing.load() || Interruption::Requested(self->check); },
                                self->hub);
                            job();
                        }
                        std::lock_guard lock(self->mutex);
                        --self->running;
                        self->changed.notify_all();
                    },
                    WorkPool::Class::Foreground);
            lock.lock();
        }

        Work work;
        Interruption::Check check;
        Interruption::HubRef hub;
        mutable std::mutex mutex;
        std::condition_variable changed;
        ReadAheadBudget budget;
        std::vector<bool> probed;
        std::vector<std::optional<Result>> results;
        const int window;
        int front = 0;
        int working = 0; // works begun and not yet ended
        int running = 0; // jobs handed to the pool and not yet ended
        std::atomic<bool> closing { false };
    };

    std::shared_ptr<State> m_state;
};
