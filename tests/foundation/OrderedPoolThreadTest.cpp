// Jobs run side by side and come back in the order given, with their exceptions; jobs not begun are dropped.
#include "foundation/OrderedPool.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

TEST(OrderedPoolThread, ResultsComeBackInTheOrderGivenWhateverFinishesFirst)
{
    TestSupport::Gate first("the first job's end");
    std::atomic<int> finished { 0 };
    // On a pool of one thread nothing runs beside the first job: it is let go at once.
    const bool oneThread = WorkPool::Shared().Threads() == 1;
    if (oneThread)
        first.Open();
    OrderedPool<int> pool(3);
    const TestSupport::OpenAtEnd firstEnds(first);
    pool.Submit([&] {
        first.Wait();
        return 0;
    });
    pool.Submit([&] {
        ++finished;
        return 1;
    });
    pool.Submit([&]() -> int { throw std::runtime_error("two"); });
    pool.Submit([&] {
        ++finished;
        return 3;
    });
    // The later jobs are done while the first still runs; nothing is ready before it.
    if (!oneThread) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, TestSupport::kHangGuardMs));
        EXPECT_FALSE(pool.FrontReady());
    }
    first.Open();
    EXPECT_EQ(pool.TakeFront(), 0);
    EXPECT_EQ(pool.TakeFront(), 1);
    EXPECT_THROW(pool.TakeFront(), std::runtime_error);
    EXPECT_EQ(pool.TakeFront(), 3);
    EXPECT_EQ(pool.Size(), 0u);
}

TEST(OrderedPoolThread, AWaitLeavesByTheCheckPointAndJobsNotBegunAreDropped)
{
    TestSupport::Gate release("the job under way's end");
    const auto held = std::make_shared<int>(0);
    {
        OrderedPool<int> pool(1);
        const TestSupport::OpenAtEnd released(release);
        for (int i = 0; i < 5; ++i) {
            pool.Submit([&, held] {
                release.Wait();
                return 0;
            });
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return release.Arrived() == 1; }, TestSupport::kHangGuardMs));
        struct Stop
        {
        };
        EXPECT_THROW(pool.TakeFront([] { throw Stop {}; }), Stop);
        release.Open();
    }
    // Once the worker has left, the helper finishes the job under way and begins no other; what the dropped jobs
    // held is let go with them.
    EXPECT_EQ(release.Arrived(), 1);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(OrderedPoolThread, AJobRunsUnderTheCheckOfTheThreadThatGaveIt)
{
    std::atomic<bool> stop { false };
    OrderedPool<bool> pool(2);
    {
        const Interruption::Scope scope([&] { return stop.load(); });
        pool.Submit([] { return bool(Interruption::Current()); });
        stop = true;
        pool.Submit([] {
            Interruption::Point();
            return true;
        });
    }
    pool.Submit([] { return bool(Interruption::Current()); }); // given after the scope ended: no check
    EXPECT_TRUE(pool.TakeFront());
    EXPECT_THROW(pool.TakeFront(), Interruption::Interrupted);
    EXPECT_FALSE(pool.TakeFront());
}

// Of the jobs waiting for a thread, the costliest begins first; the results still come back in the order given.
TEST(OrderedPoolThread, TheCostliestWaitingJobBeginsFirst)
{
    TestSupport::Gate first("the first job's end");
    std::mutex mutex;
    std::vector<int> begun;
    OrderedPool<int> pool(1);
    const TestSupport::OpenAtEnd firstEnds(first);
    pool.Submit([&] {
        first.Wait();
        return 0;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.Arrived() == 1; }, TestSupport::kHangGuardMs));
    for (const auto& [value, cost] : { std::pair { 1, 10 }, { 2, 500 }, { 3, 10 }, { 4, 70 } })
        pool.Submit(
            [&, value = value] {
                const std::lock_guard lock(mutex);
                begun.push_back(value);
                return value;
            },
            cost);
    first.Open();
    for (int expected = 0; expected <= 4; ++expected)
        EXPECT_EQ(pool.TakeFront(), expected);
    EXPECT_EQ(begun, (std::vector<int> { 2, 4, 1, 3 }));
}
