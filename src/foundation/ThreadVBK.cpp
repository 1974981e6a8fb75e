/*
 * Runs each worker on its own OS thread and passes control between it and its owner. Run hands the
 * thread to the registry; the thread goes through threadEntry and Event_Run into RunBody. Suspend
 * parks it until Resume or a kill changes what it waits for, and a kill surfaces as KilledUnwind
 * at a check point, which threadEntry catches. The state, the suspend reason and the owner's wake
 * share m_mutex, and the one condition variable serves suspension, Sleep and WaitUntilEnded, so
 * each wait tests its own condition.
 */
#include "foundation/ThreadVBK.h"

#include "platform/Clock.h"
#include "platform/SystemLog.h"
#include "platform/ThreadSignalStack.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <list>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

thread_local ThreadVBK* t_current = nullptr;

Seam<ThreadVBK::UnhandledExceptionHandler>& unhandledSeam()
{
    static Seam<ThreadVBK::UnhandledExceptionHandler> seam;
    return seam;
}

// The exception is rethrown because an exception_ptr gives no other access to its message; one not
// derived from std::exception keeps the general text.
void logException(std::exception_ptr error)
{
    QString what = QStringLiteral("unknown exception");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
    }
    SystemLog::Log(QStringLiteral("Unhandled exception in a worker thread: ") + what);
}

void handOver(std::exception_ptr error)
{
    ThreadVBK::UnhandledExceptionHandler handler = unhandledSeam().Get();
    if (!handler)
        handler = logException;
    // With an application object the handler runs later, on that object's thread; without one it
    // runs right here, on the calling thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [handler, error] { handler(error); }, Qt::QueuedConnection);
    else
        handler(error);
}

// Every thread ever started, so that each is joined exactly once: finished ones when the next starts, the rest by
// JoinAll (when the application object goes, and at exit).
class Registry
{
public:
    ~Registry() { JoinAll(); }

    // Joins threads that have finished before, so a long session does not collect them. An entry's
    // done flag is set as the last step of its thread's function, so these joins wait only for the
    // thread to exit, never for a run body.
    void Start(const std::shared_ptr<ThreadVBK>& worker, std::function<void()> body)
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::list<Entry> finished;
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            // Taken before the splice, which moves the node into the other list; stepping on from
            // it afterwards would walk the finished entries instead.
            auto next = std::next(it);
            if (it->done->load())
                finished.splice(finished.end(), m_entries, it);
            it = next;
        }
        m_entries.push_back(Entry { std::thread([body = std::move(body), done] {
                                       const ThreadSignalStack signalStack;
                                       body();
                                       done->store(true);
                                   }),
            worker, done });
        for (Entry& entry : finished)
            entry.thread.join();
        // Registered once, at the first start that finds an application object. Threads started
        // without one are still joined by the registry's destructor.
        if (!m_postRoutineAdded && QCoreApplication::instance()) {
            m_postRoutineAdded = true;
            qAddPostRoutine(&ThreadVBK::JoinAll);
        }
    }

    // Goes by the done flag, which is set after threadEntry returns, so a worker may still be
    // listed for a moment when its State already reads NotRunning.
    std::vector<std::shared_ptr<ThreadVBK>> Live()
    {
        std::vector<std::shared_ptr<ThreadVBK>> live;
        std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_entries)
            if (!entry.done->load())
                if (std::shared_ptr<ThreadVBK> worker = entry.worker.lock())
                    live.push_back(std::move(worker));
        return live;
    }

    // Takes the entries out under the lock but joins without it, because a worker that starts
    // another one needs the same lock in Start. The loop repeats until a round finds nothing,
    // which catches workers started while the previous round was being joined.
    void JoinAll()
    {
        for (;;) {
            std::list<Entry> entries;
            {
                std::lock_guard lock(m_mutex);
                entries.swap(m_entries);
            }
            if (entries.empty())
                return;
            // All are killed before the first join, so they unwind side by side instead of one
            // after another.
            for (Entry& entry : entries) {
                if (auto worker = entry.worker.lock())
                    worker->Kill();
            }
            for (Entry& entry : entries) {
                // A thread cannot join itself, so when a worker is the caller its own thread is
                // detached.
                if (entry.thread.get_id() == std::this_thread::get_id())
                    entry.thread.detach();
                else
                    entry.thread.join();
            }
        }
    }

private:
    // The worker is held weakly, so the registry does not prolong its life; the running thread's
    // function holds the strong pointer. The flag is shared with that function, so it stays valid
    // whichever of the two goes first.
    struct Entry
    {
        std::thread thread;
        std::weak_ptr<ThreadVBK> worker;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    bool m_postRoutineAdded = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

ThreadVBK::ThreadVBK()
{
    m_fresh = true;
}

ThreadVBK::~ThreadVBK() = default;

// The worker must already be owned by a shared_ptr, or shared_from_this throws. m_started is never
// cleared, so a second call does nothing, even after the worker has ended.
void ThreadVBK::Run()
{
    std::shared_ptr<ThreadVBK> self = shared_from_this();
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
        // Set before the thread exists; otherwise a poller looking in between would read
        // NotRunning and take the worker for ended.
        m_state = Running;
    }
    registry().Start(self, [self] { self->threadEntry(); });
}

void ThreadVBK::threadEntry()
{
    t_current = this;
    // On Linux a nice value belongs to the single thread, so 10 lowers this worker alone.
    // Priorities above 1 keep the inherited value.
    if (Priority <= 1)
        setpriority(PRIO_PROCESS, gettid(), 10);
    std::exception_ptr error;
    try {
        const Interruption::Scope interruption([this] { return m_killed.load(); }, m_killHub);
        Event_Run();
    } catch (const KilledUnwind&) {
    } catch (...) {
        error = std::current_exception();
    }
    {
        // The owner's wake is called under the lock, so once SetOwnerWake has returned, the
        // function it replaced is not called again.
        std::lock_guard lock(m_mutex);
        m_state = NotRunning;
        m_wake.notify_all();
        if (m_ownerWake)
            m_ownerWake();
    }
    t_current = nullptr;
    // Handed over only now, so the main thread's handler finds the worker no longer running.
    if (error)
        handOver(error);
}

void ThreadVBK::Event_Run()
{
    m_fresh = false;
    // A worker killed between Run and this point unwinds here, before its body begins. Any
    // exception also skips the last line, so Finished stays false.
    CheckPoint();
    RunBody();
    m_finished = !m_leftUnfinished;
}

void ThreadVBK::Resume()
{
    std::lock_guard lock(m_mutex);
    if (m_state != Suspended)
        return;
    m_state = Running;
    m_wake.notify_all();
}

// The flag changes under the lock so that a worker about to wait cannot miss the notification. A
// suspended worker keeps that state until it wakes and sees the kill itself. A started worker that
// has already ended is still marked killed here, unlike in KillVBK.
void ThreadVBK::Kill()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_started || m_killed)
            return;
        m_killed = true;
        AskedToStop = true;
        m_fresh = false;
        m_wake.notify_all();
    }
    m_killHub->Ring();
}

void ThreadVBK::KillVBK()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state == NotRunning || m_killed)
            return;
        // Resumed and killed under one lock: the worker wakes already killed and unwinds from its suspension, as
        // Kill would have it, instead of running on to its next check point.
        if (m_state == Suspended)
            m_state = Running;
        m_killed = true;
        AskedToStop = true;
        m_fresh = false;
        m_wake.notify_all();
    }
    m_killHub->Ring();
}

// A worker calling this on itself would wait forever, so it returns at once. NotRunning is set
// shortly before the OS thread exits; only JoinAll waits for the exit itself.
void ThreadVBK::WaitUntilEnded() const
{
    if (t_current == this)
        return;
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_started || m_state == NotRunning; });
}

void ThreadVBK::SetOwnerWake(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_ownerWake = std::move(wake);
}

int ThreadVBK::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

int ThreadVBK::SuspendReason() const
{
    std::lock_guard lock(m_mutex);
    return m_suspendReason;
}

bool ThreadVBK::SuspendReasonFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_reasonFinished;
}

void ThreadVBK::SetSuspendReasonFinished(bool finished)
{
    std::lock_guard lock(m_mutex);
    m_reasonFinished = finished;
}

bool ThreadVBK::WaitsForOwner() const
{
    std::lock_guard lock(m_mutex);
    return m_state == Suspended && !m_reasonFinished && !m_killed;
}

// With the last update at 1,000,000 us, an unforced call at 1,200,000 only posts, while one at
// 1,300,000 also suspends.
void ThreadVBK::RequestGUIUpdate(bool force)
{
    // Whether or not the throttle lets it through, the owner's timer may show it.
    PostStatus();
    if (!force && !(m_guiLastUpdateMicroseconds + kGUIUpdateMicroseconds < Clock::Microseconds()))
        return;
    // Stamped before the suspension, so the time the owner takes to answer counts towards the next
    // period.
    m_guiLastUpdateMicroseconds = Clock::Microseconds();
    SuspendForReason(-1);
}

// The reason is in place before the state turns to Suspended, so an owner that finds the worker
// waiting never reads the previous reason.
void ThreadVBK::SuspendForReason(int reason)
{
    {
        std::lock_guard lock(m_mutex);
        m_reasonFinished = false;
        m_suspendReason = reason;
    }
    Suspend();
}

// A worker already killed does not wait at all. When the reason still counts as finished from an
// earlier answer, the owner is not woken and WaitsForOwner stays false.
void ThreadVBK::Suspend()
{
    std::unique_lock lock(m_mutex);
    if (!m_killed) {
        m_state = Suspended;
        if (!m_reasonFinished && m_ownerWake)
            m_ownerWake();
        m_wake.wait(lock, [this] { return m_state != Suspended || m_killed; });
    }
    if (m_killed) {
        m_state = Running; // unwinding, until the thread entry marks it ended
        throw KilledUnwind {};
    }
}

void ThreadVBK::CheckPoint() const
{
    if (m_killed)
        throw KilledUnwind {};
}

// A kill ends the sleep early, but a Resume does not, since the condition looks at the kill flag
// alone. The state stays Running meanwhile, so a poller does not take the sleeper for a waiting
// worker.
void ThreadVBK::Sleep(int milliseconds) const
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_killed.load(); });
    if (m_killed)
        throw KilledUnwind {};
}

ThreadVBK* ThreadVBK::Current()
{
    return t_current;
}

void ThreadVBK::CheckPointCurrent()
{
    if (t_current)
        t_current->CheckPoint();
}

ScopedUnhandledExceptionHandler::ScopedUnhandledExceptionHandler(ThreadVBK::UnhandledExceptionHandler handler)
    : Scoped(unhandledSeam(), std::move(handler))
{
}

void ThreadVBK::HandOverUnhandledException(std::exception_ptr error)
{
    handOver(error);
}

void ThreadVBK::JoinAll()
{
    registry().JoinAll();
}

std::vector<std::shared_ptr<ThreadVBK>> ThreadVBK::Live()
{
    return registry().Live();
}
