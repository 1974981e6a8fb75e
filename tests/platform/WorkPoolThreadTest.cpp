// The one pool of helper threads: sized by the cores the process may use, its threads kept from one pass of rows to
// the next, never waiting on a job that has not begun.
#include "platform/ParallelRows.h"
#include "platform/WorkPool.h"

#include <atomic>
#include <mutex>
#include <set>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::set<pid_t> threadsOfRows(int passes)
{
    std::mutex mutex;
    std::set<pid_t> threads;
    for (int pass = 0; pass < passes; ++pass)
        parallelRows(
            512,
            [&](int, int) {
                std::lock_guard lock(mutex);
                threads.insert(gettid());
            },
            64 * 1024);
    return threads;
}

} // namespace

TEST(WorkPoolThread, RowsOfManyPassesRunOnThePoolsOwnThreads)
{
    const std::set<pid_t> threads = threadsOfRows(40);
    // The pool's threads and the caller, however many passes.
    EXPECT_LE(int(threads.size()), WorkPool::Shared().Threads() + 1) << "threads were started for passes";
    EXPECT_TRUE(threads.count(gettid())); // the caller works through bands too
}

// Restricted to one core (as taskset or a container's CPU set would), a new process's pool has one thread and its
// rows stay on the calling thread.
TEST(WorkPoolThread, ThePoolIsSizedByTheCoresTheProcessMayUse)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        const bool pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        const bool ok = pinned && WorkPool::UsableCores() == 1 && WorkPool::Shared().Threads() == 1
            && threadsOfRows(3) == std::set<pid_t> { gettid() };
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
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
