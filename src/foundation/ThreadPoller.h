#pragma once

#include "foundation/ThreadVBK.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The owner's side of the worker handshake for many workers at once: a repeating timer on the main thread that, on
// each tick, answers every worker waiting for its owner, starts waiting workers when it starts them itself, and
// drops ended ones; a worker that waits or ends brings the next tick forward (WorkerWake). The main window's look-ups
// after a paint and the benchmark drivers use it. The windows' named timers (intake, preview, progress sheet) poll
// their few workers themselves, woken the same way. A tick looks at the started workers only: workers queued for the
// poller to start cost nothing until they start.
class ThreadPoller : public QObject
{
    Q_OBJECT

public:
    explicit ThreadPoller(int periodMilliseconds = 10, QObject* parent = nullptr);
    ~ThreadPoller() override;

    // Tracks a worker and starts the timer.
    void Track(std::shared_ptr<ThreadVBK> worker);
    // The workers tracked and not yet dropped, queued ones included.
    size_t Count() const { return m_started.size() + m_queued.size(); }
    // The tracked workers that have been started (or were tracked as their creator's to start), in tracking order.
    const std::vector<std::shared_ptr<ThreadVBK>>& Started() const { return m_started; }

    // Acts on a worker suspended with a reason no one has dealt with (its SuspendReason says which). True: handled,
    // the poller marks the reason finished and resumes the worker. False: left waiting, for a dialog that answers
    // it later with Answer(). Without this function every reason is acknowledged at once.
    std::function<bool(ThreadVBK& worker)> Reason;
    // A worker has ended (returned, failed or was killed); called once, before it is dropped.
    std::function<void(const std::shared_ptr<ThreadVBK>&)> Ended;
    // The last worker is gone; the timer has stopped.
    std::function<void()> AllEnded;
    // Above 0: the poller starts the fresh workers itself, in the order tracked, while fewer than this many are alive.
    // 0: their creator starts them, and a worker not running counts as ended.
    int StartLimit = 0;

    void Start();
    void Stop();
    bool IsActive() const { return m_timer.isActive(); }
    // One tick's work, without waiting for the timer.
    void Tick();
    // Kills and drops every worker (the owner is closing); Ended is not called.
    void KillAll();

    // Marks the reason dealt with and resumes the worker.
    static void Answer(ThreadVBK& worker);

private:
    // Starts queued workers while fewer than StartLimit started ones are alive.
    void startQueued();
    // Has `worker` post this poller a tick when it waits or ends, so that it is answered at once; or stops that.
    void wakeOnWait(ThreadVBK& worker);
    static void noWake(ThreadVBK& worker) { worker.SetOwnerWake({}); }

    QTimer m_timer;
    std::vector<std::shared_ptr<ThreadVBK>> m_started;
    std::deque<std::shared_ptr<ThreadVBK>> m_queued; // fresh workers for this poller to start, in order
    quint64 m_generation = 0; // moves on at each KillAll, so that a tick sees a handler drop every worker
    bool m_ticking = false;
    std::function<void()> m_wake; // every tracked worker's owner wake: one posted tick at a time, however many wait
};
