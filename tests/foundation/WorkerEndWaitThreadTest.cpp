#include "foundation/ThreadVBK.h"
#include "foundation/WorkerEndWait.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A worker stuck where no kill reaches it (a read that blocks, say), held until the test opens the gate.
class StuckWorker : public ThreadVBK
{
public:
    std::atomic<bool> Entered { false };
    TestSupport::Gate Gate { "the stuck worker's end" };

protected:
    void RunBody() override
    {
        Entered = true;
        Gate.Wait();
    }
};

// The owner's wait for killed workers keeps the program alive and gives up at its bound on a worker that does not
// unwind, instead of hanging the window that closes.
TEST(WorkerEndWait, TheWaitTurnsTheEventLoopAndEndsAtItsBoundOnAStuckWorker)
{
    auto stuck = std::make_shared<StuckWorker>();
    const TestSupport::OpenAtEnd unstuck(stuck->Gate);
    stuck->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(stuck->Entered); }, TestSupport::kHangGuardMs));
    stuck->Kill();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);

    EXPECT_FALSE(WorkerEndWait::WaitUntilEnded({ stuck }, 100));
    EXPECT_GT(ticks, 0) << "the event loop stood still during the wait";
    EXPECT_NE(stuck->State(), ThreadVBK::NotRunning);

    stuck->Gate.Open();
    EXPECT_TRUE(WorkerEndWait::WaitUntilEnded({ stuck }, TestSupport::kHangGuardMs));
    EXPECT_EQ(stuck->State(), ThreadVBK::NotRunning);
}

// A worker that waits at its check points until it is killed.
class IdleWorker : public ThreadVBK
{
protected:
    void RunBody() override
    {
        for (;;)
            Sleep(10);
    }
};

// The program's end kills every worker still alive, its owner's or not, and returns only once each has left its work,
// however long one takes there; the event loop turns meanwhile (here it is what lets the stuck worker go).
TEST(WorkerEndWait, TheProgramsEndWaitsForEveryWorkerToLeaveItsWork)
{
    auto stuck = std::make_shared<StuckWorker>();
    const TestSupport::OpenAtEnd unstuck(stuck->Gate);
    auto idle = std::make_shared<IdleWorker>();
    stuck->Run();
    idle->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(stuck->Entered); }, TestSupport::kHangGuardMs));
    bool stillWorking = false;
    QTimer::singleShot(0, [&] {
        stillWorking = stuck->State() != ThreadVBK::NotRunning;
        stuck->Gate.Open();
    });

    WorkerEndWait::EndAll();
    EXPECT_TRUE(stillWorking) << "the end did not wait for the stuck worker";
    EXPECT_EQ(stuck->State(), ThreadVBK::NotRunning);
    EXPECT_EQ(idle->State(), ThreadVBK::NotRunning);
    EXPECT_TRUE(ThreadVBK::Live().empty());
}

} // namespace
