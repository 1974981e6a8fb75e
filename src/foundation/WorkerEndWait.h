#pragma once

#include <memory>
#include <vector>

class ThreadVBK;

// An owner that has killed its workers waits here for them to leave their work before it closes, so nothing they
// were doing is still under way. The wait keeps the event loop turning (timers, paints; no user input) and has a
// bound: a kill is cooperative, and one that has not landed by then is left to unwind alone, as a killed worker may
// (the program joins every worker before it exits). Main thread only.
namespace WorkerEndWait {

// The bound of one wait.
constexpr int kLimitMs = 5000;
// A wait without a bound.
constexpr int kNoLimit = -1;

// True when every worker had ended within the limit.
bool WaitUntilEnded(const std::vector<std::shared_ptr<ThreadVBK>>& workers, int limitMs = kLimitMs);

// The program's end: kills every worker of the process and waits, however long it takes, until each has left its
// work (a run's staged file put in place or removed), then joins their threads. What the program leaves after this
// (the preferences it writes, the instance lock it lets go) is no longer touched by a worker.
void EndAll();

} // namespace WorkerEndWait
