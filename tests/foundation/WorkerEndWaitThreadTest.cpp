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

} // namespace
