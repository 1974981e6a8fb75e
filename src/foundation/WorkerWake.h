#pragma once

#include <functional>

class QObject;
class QTimer;

// How an owner on the main thread waits on its workers: its timer ticks as the fallback, and each worker's owner
// wake (ThreadVBK::SetOwnerWake) brings a tick forward the moment the worker waits for its owner or ends. The
// windows' own timers, ThreadPoller and the wait for killed workers all wait this one way.
namespace WorkerWake {

// An owner wake that runs `tick` on the main thread soon after it is called, one posted call at a time however
// often the worker calls it, and not at all once `owner` has gone. Callable from any thread.
std::function<void()> Posting(QObject* owner, std::function<void()> tick);

// An owner wake for an owner that polls its workers with `timer`, whose timeout runs `tick`: the timer's next tick,
// brought forward (`tick` is called at once and the timer counts from then on). Nothing while the timer is stopped
// (its owner is not waiting then).
std::function<void()> TimerTick(QTimer* timer, std::function<void()> tick);

} // namespace WorkerWake
