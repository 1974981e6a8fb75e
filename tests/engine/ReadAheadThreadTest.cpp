// A batch run's work ahead of itself on the pool's threads: results in list order, the memory each holds, and an
// end (a kill, or the run's own end) that stops the work under way.
#include "engine/ReadAhead.h"
#include "foundation/ThreadVBK.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

#include <QDeadlineTimer>
#include <QTest>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Runs until the work it belongs to is abandoned, or at most the hang guard: then it says so in `outlived`, for the
// test to fail on, instead of keeping whoever waits for it waiting for ever.
int untilInterrupted(std::atomic<bool>& outlived)
{
    for (const QDeadlineTimer guard(TestSupport::kHangGuardMs); !guard.hasExpired();) {
        Interruption::Point();
        std::this_thread::yield();
    }
    outlived = true;
    return 0;
}

} // namespace

TEST(ReadAheadThread, ResultsComeInListOrderAndHoldTheirMemoryUntilGivenBack)
{
    TestSupport::Gate first("the first image's end");
    std::atomic<int> finished { 0 };
    // On a pool of one thread nothing runs beside the first image: it is let go at once.
    const bool oneThread = WorkPool::Shared().Threads() == 1;
    if (oneThread)
        first.Open();
    ReadAhead<int> ahead(4, 100, 8,
        { [](int index) {
             return ReadAhead<int>::Estimate { qint64(10 + index), 0 };
         },
            [&](int index) {
                if (index == 0)
                    first.Wait(Interruption::Point);
                ++finished;
                return index * 2;
            },
            [](const int& value) { return qint64(value); } });
    const TestSupport::OpenAtEnd firstEnds(first);
    // The later images are done while the first still works; they hold what their results hold.
    if (!oneThread) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 3; }, TestSupport::kHangGuardMs));
        EXPECT_EQ(ahead.Held(), 10 + 2 + 4 + 6);
    }
    first.Open();
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(ahead.Take(index, [] {}), index * 2);
        ahead.Release(index);
    }
    EXPECT_EQ(ahead.Held(), 0);
}

TEST(ReadAheadThread, GoingAwayStopsTheWorkUnderWay)
{
    std::atomic<int> begun { 0 };
    std::atomic<bool> outlived { false };
    {
        ReadAhead<int> ahead(3, 100, 8,
            { [](int) {
                 return ReadAhead<int>::Estimate { 1, 0 };
             },
                [&](int) {
                    ++begun;
                    return untilInterrupted(outlived);
                },
                [](const int&) { return qint64(0); } });
        ASSERT_TRUE(QTest::qWaitFor([&] { return begun > 0; }, TestSupport::kHangGuardMs));
    }
    EXPECT_FALSE(outlived) << "the work under way went on after the read-ahead went, until the test's guard ended it";
}

// A run waiting for an image is woken by its kill and unwinds; the work under way stops with it.
TEST(ReadAheadThread, AKillEndsTheWaitForAnImage)
{
    class Waiting : public ThreadVBK
    {
    public:
        std::atomic<bool> waiting { false };
        std::atomic<bool> outlived { false };

    protected:
        void RunBody() override
        {
            ReadAhead<int> ahead(1, 100, 8,
                { [](int) {
                     return ReadAhead<int>::Estimate { 1, 0 };
                 },
                    [this](int) { return untilInterrupted(outlived); }, [](const int&) { return qint64(0); } });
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
    EXPECT_FALSE(worker->outlived) << "the image under way went on after the kill";
}
