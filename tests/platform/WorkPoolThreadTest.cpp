// The one pool of helper threads: sized by the cores the process may use, its threads kept from one pass of rows to
// the next, never waiting on a job that has not begun.
#include "platform/ParallelRows.h"
#include "platform/WorkPool.h"
#include "support/Waiting.h"

#include <atomic>
#include <mutex>
#include <set>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The threads that took the bands of `passes` passes of rows, and how many passes returned before all their rows were
// done.
struct Rows
{
    std::set<pid_t> threads;
    int returnedEarly = 0;
};

Rows rowsOfPasses(int passes)
{
    constexpr int kHeight = 512;
    std::mutex mutex;
    Rows rows;
    for (int pass = 0; pass < passes; ++pass) {
        std::atomic<int> done { 0 };
        parallelRows(
            kHeight,
            [&](int first, int last) {
                {
                    std::lock_guard lock(mutex);
                    rows.threads.insert(gettid());
                }
                done += last - first;
            },
            64 * 1024);
        rows.returnedEarly += done != kHeight;
    }
    return rows;
}

} // namespace

// What a caller may count on, pass after pass: every row is done when the pass returns, and no thread is started for a
// pass, the bands going to the caller and the pool's own threads. Which of those takes which band is the scheduler's:
// woken helpers may take every band before the caller takes one.
TEST(WorkPoolThread, RowsOfManyPassesRunOnThePoolsOwnThreads)
{
    const Rows rows = rowsOfPasses(40);
    EXPECT_EQ(rows.returnedEarly, 0) << "a pass returned before all its rows were done";
    EXPECT_LE(int(rows.threads.size()), WorkPool::Shared().Threads() + 1) << "threads were started for passes";
}

// Restricted to one core (as taskset or a container's CPU set would), a new process's pool has one thread and its
// rows stay on the calling thread.
TEST(WorkPoolThread, ThePoolIsSizedByTheCoresTheProcessMayUse)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (first < CPU_SETSIZE - 1 && !CPU_ISSET(first, &allowed))
        ++first;
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        const bool pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        const bool ok = pinned && WorkPool::UsableCores() == 1 && WorkPool::Shared().Threads() == 1
            && rowsOfPasses(3).threads == std::set<pid_t> { gettid() };
        _exit(ok ? 0 : 1);
    }
    TestSupport::ChildProcess pinned(child);
    int status = 0;
    ASSERT_TRUE(pinned.Wait(status, "a pool on one core"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(WorkPool::UsableCores(), CPU_COUNT(&allowed));
}

// A side job no free thread has begun is dropped when its result is wanted; one that began is waited for.
TEST(WorkPoolThread, ASideJobIsDoneWhollyOrNotAtAll)
{
    for (int i = 0; i < 200; ++i) {
        std::atomic<int> steps { 0 };
        {
            SideJob job([&] {
                ++steps;
                ++steps;
            });
        }
        const int done = steps.load();
        EXPECT_TRUE(done == 0 || done == 2) << done;
    }
}
