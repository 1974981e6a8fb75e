#include "foundation/ThreadVBK.h"
#include "foundation/WorkerEndWait.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A worker stuck where no kill reaches it (a read that blocks, say), held until the test opens the gate.
class StuckWorker : public ThreadVBK
{
public:
    std::atomic<bool> Entered { false };

    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_gate.notify_all();
    }

protected:
    void RunBody() override
    {
        Entered = true;
        std::unique_lock lock(m_mutex);
        m_gate.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_gate;
    bool m_open = false;
};

// The owner's wait for killed workers keeps the program alive and gives up at its bound on a worker that does not
// unwind, instead of hanging the window that closes.
TEST(WorkerEndWait, TheWaitTurnsTheEventLoopAndEndsAtItsBoundOnAStuckWorker)
{
    auto stuck = std::make_shared<StuckWorker>();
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

    stuck->Open();
    EXPECT_TRUE(WorkerEndWait::WaitUntilEnded({ stuck }, TestSupport::kHangGuardMs));
    EXPECT_EQ(stuck->State(), ThreadVBK::NotRunning);
}

} // namespace
