#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The process's one pool of helper threads, for rows, imports and thumbnails: as many threads as there are cores the
// process may run on (its affinity mask, so that taskset and a container's CPU set count), each started when work
// first needs it and kept for the life of the process. Jobs of a higher class begin first, each class in the order
// given; no job waits for another one that has not begun, so the pool cannot wedge itself.
class WorkPool
{
public:
    enum class Class {
        Rows, // a band helper of parallelRows, which the caller is waiting on
        Foreground, // a batch run's images, a preview's
        Background, // the intake's thumbnails: one thread is always left for the others
    };

    // The pool; in a child process after fork, a new one.
    static WorkPool& Shared();
    // The cores the calling thread may run on, at least 1.
    static int UsableCores();

    int Threads() const { return m_threadCount; }
    // How many more jobs would begin at once now: threads waiting for one and threads not yet started, less the jobs
    // already waiting for a thread.
    int Available() const;
    // Runs `job` on a helper thread, which must not let an exception out. Without any thread to be had, runs it here.
    void Post(std::function<void()> job, Class jobClass);

    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

private:
    explicit WorkPool(int threads);
    void work();
    // The next job a helper may begin, or nothing; the caller holds the lock.
    bool takeJob(std::function<void()>& job, bool& background);

    const int m_threadCount;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queues[3];
    int m_started = 0;
    int m_waiting = 0;
    int m_backgroundRunning = 0;
};

// Work that may be done beside the calling thread's own (faulting in a buffer's pages while a decoder reads its
// file), by a pool thread that is free now; left undone when none has begun it by the time Finish is called.
class SideJob
{
public:
    explicit SideJob(std::function<void()> job);
    // Waits for the job when a pool thread is doing it; otherwise it never runs.
    ~SideJob() { Finish(); }
    void Finish();
    SideJob(const SideJob&) = delete;
    SideJob& operator=(const SideJob&) = delete;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
