// A batch run's work ahead of itself on the pool's threads: results in list order, the memory each holds, and an
// end (a kill, or the run's own end) that stops the work under way.
#include "engine/ReadAhead.h"
#include "foundation/ThreadVBK.h"
#include "support/TestSupport.h"

#include <QTest>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Runs until the work it belongs to is abandoned.
int untilInterrupted()
{
    for (;;) {
        Interruption::Point();
        std::this_thread::yield();
    }
}

} // namespace

TEST(ReadAheadThread, ResultsComeInListOrderAndHoldTheirMemoryUntilGivenBack)
{
    std::atomic<bool> releaseFirst { false };
    std::atomic<int> finished { 0 };
    // On a pool of one thread nothing runs beside the first image: it is let go at once.
    const bool oneThread = WorkPool::Shared().Threads() == 1;
    ReadAhead<int> ahead(4, 100, 8,
        { [](int index) {
             return ReadAhead<int>::Estimate { qint64(10 + index), 0 };
         },
            [&](int index) {
                while (index == 0 && !releaseFirst && !oneThread)
                    std::this_thread::yield();
                ++finished;
                return index * 2;
            },
            [](const int& value) { return qint64(value); } });
    // The later images are done while the first still works; they hold what their results hold.
    if (!oneThread) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 3; }, TestSupport::kHangGuardMs));
        EXPECT_EQ(ahead.Held(), 10 + 2 + 4 + 6);
    }
    releaseFirst = true;
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(ahead.Take(index, [] {}), index * 2);
        ahead.Release(index);
    }
    EXPECT_EQ(ahead.Held(), 0);
}

TEST(ReadAheadThread, GoingAwayStopsTheWorkUnderWay)
{
    std::atomic<int> begun { 0 };
    {
        ReadAhead<int> ahead(3, 100, 8,
            { [](int) {
                 return ReadAhead<int>::Estimate { 1, 0 };
             },
                [&](int) {
                    ++begun;
                    return untilInterrupted();
                },
                [](const int&) { return qint64(0); } });
        ASSERT_TRUE(QTest::qWaitFor([&] { return begun > 0; }, TestSupport::kHangGuardMs));
    }
    SUCCEED(); // a job that did not stop would keep the destructor waiting
}

// A run waiting for an image is woken by its kill and unwinds; the work under way stops with it.
TEST(ReadAheadThread, AKillEndsTheWaitForAnImage)
{
    class Waiting : public ThreadVBK
    {
    public:
        std::atomic<bool> waiting { false };

    protected:
        void RunBody() override
        {
            ReadAhead<int> ahead(1, 100, 8,
                { [](int) {
                     return ReadAhead<int>::Estimate { 1, 0 };
                 },
                    [](int) { return untilInterrupted(); }, [](const int&) { return qint64(0); } });
            waiting = true;
            ahead.Take(0, [this] { CheckPoint(); });
        }
    };
    auto worker = std::make_shared<Waiting>();
    worker->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->waiting.load(); }, TestSupport::kHangGuardMs));
    worker->Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->State() == ThreadVBK::NotRunning; }, TestSupport::kHangGuardMs));
    EXPECT_FALSE(worker->Finished());
}
