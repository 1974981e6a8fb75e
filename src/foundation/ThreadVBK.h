#pragma once

#include "platform/Interruption.h"
#include "platform/Seam.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The base of every worker thread, on a real OS thread. The worker publishes status and results in its fields, then
// suspends itself with a reason (SuspendForReason); the owner's poller, on the main thread, finds it waiting, acts,
// sets SuspendReasonFinished and resumes it. Fields written by the worker before it suspends are read by the owner
// only while it waits; answers written by the owner before Resume are read by the worker after it wakes.
//
// A worker with status to show keeps it in one value of its own type (StatusThreadVBK) and posts it at every
// RequestGUIUpdate, also at those the throttle drops; a worker without status posts nothing.
//
// Workers are made with std::make_shared; the running thread keeps its worker alive, so an owner may drop its
// pointer at any time. Kill is cooperative: the worker unwinds at its next check point (every suspension, Sleep,
// CheckPoint) and does not touch its owner again. A run body must not swallow that unwind: a catch (...) lets
// KilledUnwind pass first.
class ThreadVBK : public std::enable_shared_from_this<ThreadVBK>
{
public:
    enum ThreadState { Running = 0, Suspended = 2, NotRunning = 4 };

    // Thrown at a check point of a killed worker; caught by the thread entry only. Not a std::exception, so that a
    // run body's `catch (const std::exception&)` lets it pass. It is the interruption the codecs throw: the worker's
    // run, and every pool job it gives, asks the kill flag at each Interruption::Point, so a kill also ends a decode
    // or an encode part-way and unwinds the same way.
    using KilledUnwind = Interruption::Interrupted;

    ThreadVBK();
    virtual ~ThreadVBK();
    ThreadVBK(const ThreadVBK&) = delete;
    ThreadVBK& operator=(const ThreadVBK&) = delete;

    // Stop request, written by the owner at any time, read by the worker at its checkpoints.
    std::atomic<bool> AskedToStop { false };
    // 1 background (intake), 3 a batch run, 5 the default.
    int Priority = 5;

    // Starts the thread. The state reads Running before this returns; a started worker is not started again.
    void Run();
    // Resumes a suspended worker; nothing in any other state.
    void Resume();
    // Ends the worker: a suspended one is woken to unwind, a running one unwinds at its next check point. The state
    // reads NotRunning only once the thread has left its body, so whoever acts on that (a poller's Ended) never runs
    // beside it; it no longer waits for its owner from here on. A worker that was never started is left alone.
    void Kill();
    // The owner's stop for good, by the worker's state: a running worker is killed, a suspended one resumed and
    // killed at once, so that it unwinds from its suspension as Kill has it (nothing after the suspension runs); a
    // worker in any other state (never started, or ended) is left alone.
    void KillVBK();
    // Returns once the thread has left its body (at once for a worker never started); an owner that killed its
    // worker waits here so that nothing the worker was doing is still under way. Not from the worker itself.
    void WaitUntilEnded() const;

    int State() const;
    int SuspendReason() const;
    bool SuspendReasonFinished() const;
    void SetSuspendReasonFinished(bool finished);
    // Suspended with a reason that no one has dealt with yet: what a poller acts on (read under one lock).
    bool WaitsForOwner() const;
    // Called on the worker's thread, under the worker's lock, whenever it starts waiting for its owner or ends: a
    // poller posts itself a tick there instead of finding out at its next timer tick. It must only post (never
    // call into the worker); an owner clears it (empty function) before it stops tracking the worker.
    void SetOwnerWake(std::function<void()> wake);
    bool Fresh() const { return m_fresh.load(); }
    bool Finished() const { return m_finished.load(); }
    bool Killed() const { return m_killed.load(); }
    double GUILastUpdateMicroseconds() const { return m_guiLastUpdateMicroseconds; }

    // The throttle's period: at most one unforced update per this many microseconds.
    static constexpr double kGUIUpdateMicroseconds = 250000.0;
    // Worker side. Posts the worker's status (PostStatus), then suspends with reason -1 when forced or when more than
    // 250,000 us have passed since the last update.
    void RequestGUIUpdate(bool force);
    virtual void SuspendForReason(int reason);
    // Check points: unwind when the worker has been killed.
    void CheckPoint() const;
    void Sleep(int milliseconds) const;

    // The worker whose run body calls this, or nullptr on another thread. Code deep in the engine checks it.
    static ThreadVBK* Current();
    static void CheckPointCurrent();

    // The main thread's path for an exception that left a run body (a ScopedUnhandledExceptionHandler puts one
    // in). The default writes it to the system log.
    using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
    // Passes an exception to that path, queued to the main thread's event loop when there is one. Also for code on
    // the main thread whose exceptions must not cross Qt's event loop (a timer's slot).
    static void HandOverUnhandledException(std::exception_ptr error);

    // Kills every worker still alive and joins every thread that was started. Runs by itself when the application
    // object goes and at exit; callers may run it earlier.
    static void JoinAll();
    // Every worker whose thread has not yet left its body.
    static std::vector<std::shared_ptr<ThreadVBK>> Live();

protected:
    // The subclass's run body, called inside the run frame on the worker's thread; a worker without one ends at once.
    virtual void RunBody() { }
    // Suspends the calling worker until it is resumed (or killed).
    void Suspend();
    // The run body is ending before its work is done: Finished stays false when it returns.
    void LeaveUnfinished() { m_leftUnfinished = true; }
    // Worker side: posts the worker's status as it is now, for its owner to show between hand-overs. A worker
    // without status (the base) posts nothing.
    virtual void PostStatus() { }

private:
    // The run frame: Fresh cleared, the body run, Finished set when it returns normally and not left unfinished.
    void Event_Run();
    void threadEntry();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    int m_state = NotRunning; // guarded by m_mutex
    bool m_started = false; // guarded by m_mutex
    int m_suspendReason = 0; // guarded by m_mutex
    bool m_reasonFinished = false; // guarded by m_mutex
    std::function<void()> m_ownerWake; // guarded by m_mutex
    std::atomic<bool> m_fresh { false };
    std::atomic<bool> m_finished { false };
    std::atomic<bool> m_killed { false };
    // Rung by a kill: the waits of the run and of its pool jobs (for memory, for a helper's result) end at once.
    const Interruption::HubRef m_killHub = std::make_shared<Interruption::Hub>();
    bool m_leftUnfinished = false; // the worker's own
    double m_guiLastUpdateMicroseconds = 0; // the worker's own
};

// Puts a path for unhandled exceptions in for the life of this object: the application's crash path, or a test's.
class ScopedUnhandledExceptionHandler : Seam<ThreadVBK::UnhandledExceptionHandler>::Scoped
{
public:
    explicit ScopedUnhandledExceptionHandler(ThreadVBK::UnhandledExceptionHandler handler);
};
