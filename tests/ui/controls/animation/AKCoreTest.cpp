#include "AnimationFixture.h"

#include "foundation/ThreadVBK.h"
#include "platform/Exceptions.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/animation/AKMoveTask.h"
#include "ui/controls/animation/AKTimer.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

using Log = std::vector<std::string>;

bool pending(const std::shared_ptr<AKTask>& task)
{
    const auto& tasks = AKCore::Tasks();
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

class AKCoreTest : public AnimationFixture
{
protected:
    QObject itemA, itemB, itemC;
    Log log;

    std::shared_ptr<LoggingTask> task(QObject* item, const std::string& name, double lengthMs)
    {
        return std::make_shared<LoggingTask>(item, name, lengthMs, log);
    }
};

TEST_F(AKCoreTest, FramePeriodFollowsFPS)
{
    EXPECT_EQ(AKCore::FramePeriod(), 31250);
    AKCore::FPS = 64;
    EXPECT_EQ(AKCore::FramePeriod(), 15625);
}

// With 10 ms ticks a task draws every fourth tick; the timer exists only while the task is pending.
TEST_F(AKCoreTest, FramesFall40MillisecondsApartAndTheTimerGoesWhenIdle)
{
    ASSERT_EQ(AKCore::AnimTimer(), nullptr);
    AKCore::Run(task(&itemA, "A", 170));
    ASSERT_NE(AKCore::AnimTimer(), nullptr);
    EXPECT_EQ(AKCore::AnimTimer()->interval(), 10);
    EXPECT_TRUE(AKCore::AnimTimer()->isActive());
    AKCore::Tick();
    for (int i = 0; i < 17; ++i)
        tickAfter(10);
    EXPECT_EQ(
        log, (Log { "A start", "A frame@0", "A frame@40", "A frame@80", "A frame@120", "A frame@160", "A last" }));
    EXPECT_TRUE(AKCore::Tasks().empty());
    EXPECT_EQ(AKCore::AnimTimer(), nullptr);
}

TEST_F(AKCoreTest, EachTaskKeepsItsOwnFrameClock)
{
    AKCore::Run(task(&itemA, "A", 100));
    AKCore::Tick();
    tickAfter(10);
    AKCore::Run(task(&itemB, "B", 100));
    tickAfter(10);
    tickAfter(10);
    tickAfter(10);
    EXPECT_EQ(log, (Log { "A start", "A frame@0", "B start", "B frame@0", "A frame@40" }));
}

// Three tasks on one item play in the order run, each from where the last left it; another item plays alongside.
TEST_F(AKCoreTest, TasksOnOneItemPlayOneAfterAnother)
{
    QWidget window;
    auto* control = new QWidget(&window);
    auto* other = new QWidget(&window);
    control->setGeometry(0, 0, 10, 10);
    other->setGeometry(0, 0, 10, 10);
    const AKRect targets[] = { { 100, 0, 10, 10 }, { 100, 50, 20, 20 }, { 0, 0, 5, 5 } };
    std::vector<std::shared_ptr<AKMoveTask>> chain;
    for (const AKRect& target : targets) {
        chain.push_back(std::make_shared<AKMoveTask>(control, target, 0.1, 0));
        AKCore::Run(chain.back());
    }
    auto alongside = std::make_shared<AKMoveTask>(other, AKRect { 0, 90, 10, 10 }, 0.2, 0);
    AKCore::Run(alongside);
    ASSERT_EQ(AKCore::Tasks().size(), 2u);
    EXPECT_EQ(chain[0]->NextTask(), chain[1]);
    EXPECT_EQ(chain[1]->NextTask(), chain[2]);

    AKCore::Tick();
    for (int i = 0; i < 10; ++i)
        tickAfter(10);
    EXPECT_EQ(control->geometry(), QRect(100, 0, 10, 10));
    EXPECT_TRUE(pending(chain[1]));
    EXPECT_FALSE(chain[1]->HasStarted());
    EXPECT_GT(other->y(), 0); // the other item has been moving all along

    tickAfter(10);
    EXPECT_EQ(chain[1]->OriginalRect(), targets[0]);
    for (int i = 0; i < 10; ++i)
        tickAfter(10);
    EXPECT_EQ(control->geometry(), QRect(100, 50, 20, 20));
    tickAfter(10);
    EXPECT_EQ(chain[2]->OriginalRect(), targets[1]);
    EXPECT_FALSE(pending(alongside));
    EXPECT_EQ(other->geometry(), QRect(0, 90, 10, 10));
    for (int i = 0; i < 10; ++i)
        tickAfter(10);
    EXPECT_EQ(control->geometry(), QRect(0, 0, 5, 5));
    EXPECT_TRUE(AKCore::Tasks().empty());
}

// Tasks done on one tick complete from the end of the list; each callback finds its task gone and its follow-up
// already scheduled.
TEST_F(AKCoreTest, CompletionsRunFromTheEndAndCallbacksComeLast)
{
    auto a = task(&itemA, "A", 20), b = task(&itemB, "B", 20), c = task(&itemC, "C", 20);
    QObject itemD;
    auto followUp = task(&itemD, "D", 20);
    a->NextTask(followUp);
    for (const auto& t : { a, b, c }) {
        t->OnCompleteAction = [this, followUp](const std::shared_ptr<AKTask>& done) {
            log.push_back("callback " + std::to_string(pending(done)) + std::to_string(pending(followUp)));
        };
        AKCore::Run(t);
    }
    AKCore::Tick();
    log.clear();
    tickAfter(20);
    EXPECT_EQ(log, (Log { "C last", "callback 00", "B last", "callback 00", "A last", "callback 01" }));
    log.clear();
    AKCore::Tick();
    EXPECT_EQ(log, (Log { "D start", "D frame@0" }));
}

// A callback that runs a task on its own item queues it at the end; the completion pass does not reach it.
TEST_F(AKCoreTest, TaskRunFromACallbackStartsOnTheNextTick)
{
    auto first = task(&itemA, "A", 0);
    first->OnCompleteAction = [this](const std::shared_ptr<AKTask>&) { AKCore::Run(task(&itemA, "A2", 0)); };
    AKCore::Run(first);
    AKCore::Run(task(&itemB, "B", 1000));
    AKCore::Tick();
    EXPECT_EQ(log, (Log { "A start", "A frame@0", "B start", "B frame@0", "A last" }));
    ASSERT_EQ(AKCore::Tasks().size(), 2u);
    log.clear();
    AKCore::Tick();
    EXPECT_EQ(log, (Log { "A2 start", "A2 frame@0", "A2 last" }));
}

TEST_F(AKCoreTest, AnimateWithNoDurationLandsOnTheRectangleAtTheFirstTick)
{
    QWidget window;
    window.setGeometry(50, 60, 200, 100);
    AKCore::Animate(&window, AKCore::CreateRect(70, 80, 300, 400), 0, 23);
    AKCore::Tick();
    EXPECT_EQ(window.geometry(), QRect(80, 70, 400, 300));
    EXPECT_TRUE(AKCore::Tasks().empty());
    EXPECT_EQ(AKCore::AnimTimer(), nullptr);
}

TEST_F(AKCoreTest, StartingWithNothingToDoStopsAtTheFirstTick)
{
    AKCore::Start();
    ASSERT_NE(AKCore::AnimTimer(), nullptr);
    AKCore::Tick();
    EXPECT_EQ(AKCore::AnimTimer(), nullptr);
}

// A callback may stop the kit before the tick's own Stop; stopping twice is harmless.
TEST_F(AKCoreTest, StopWithoutATimerDoesNothing)
{
    int handedOver = 0;
    const ScopedUnhandledExceptionHandler exceptionPath([&](std::exception_ptr) { ++handedOver; });
    auto t = task(&itemA, "A", 0);
    t->OnCompleteAction = [](const std::shared_ptr<AKTask>&) { AKCore::Stop(); };
    AKCore::Run(t);
    AKCore::Tick();
    EXPECT_NO_THROW(AKCore::Stop());
    QCoreApplication::processEvents();
    EXPECT_EQ(handedOver, 0);
    EXPECT_EQ(AKCore::AnimTimer(), nullptr);
}

class ThrowingTask : public LoggingTask
{
public:
    using LoggingTask::LoggingTask;
    // Fails once, so that the kit can go idle afterwards.
    void Perform(bool isLast) override
    {
        LoggingTask::Perform(isLast);
        if (!m_failed) {
            m_failed = true;
            throw NilObjectException(QStringLiteral("frame failed"));
        }
    }

private:
    bool m_failed = false;
};

// An exception skips the rest of the tick and reaches the application's unhandled-exception path, not Qt's loop.
TEST_F(AKCoreTest, ExceptionsGoToTheUnhandledExceptionPath)
{
    QString caught;
    const ScopedUnhandledExceptionHandler exceptionPath([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const NilObjectException& e) {
            caught = e.Message;
        }
    });
    auto failing = std::make_shared<ThrowingTask>(&itemA, "A", 0, log);
    AKCore::Run(failing);
    AKCore::Run(task(&itemB, "B", 0));
    EXPECT_NO_THROW(AKCore::Tick());
    // What the failing tick did, before the kit's own timer may tick again while the handler is awaited.
    const Log afterTick = log;
    const bool pendingAfterTick = pending(failing);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !caught.isEmpty(); }));
    EXPECT_EQ(caught, "frame failed");
    EXPECT_EQ(afterTick, (Log { "A start", "A frame@0" }));
    EXPECT_TRUE(pendingAfterTick);
    EXPECT_THROW(AKCore::Run(nullptr), NilObjectException);
}

// A widget that dies with its window while its tasks are pending: they complete without touching it, and what
// follows them still runs.
TEST_F(AKCoreTest, TaskWhoseItemIsGoneCompletesAtOnce)
{
    QWidget survivor;
    survivor.setGeometry(0, 0, 10, 10);
    auto* window = new QWidget;
    auto doomed = std::make_shared<AKMoveTask>(window, AKRect { 1, 2, 3, 4 }, 10.0, 0);
    auto next = std::make_shared<AKMoveTask>(&survivor, AKRect { 9, 9, 9, 9 }, 0, 0);
    doomed->NextTask(next);
    bool called = false;
    doomed->OnCompleteAction = [&](const std::shared_ptr<AKTask>&) { called = true; };
    AKCore::Run(doomed);
    AKCore::Tick();
    delete window;
    tickAfter(10);
    EXPECT_TRUE(called);
    EXPECT_FALSE(pending(doomed));
    EXPECT_TRUE(pending(next));
    tickAfter(10);
    EXPECT_EQ(survivor.geometry(), QRect(9, 9, 9, 9));
    EXPECT_TRUE(AKCore::Tasks().empty());
}

TEST_F(AKCoreTest, StoppedTasksResumeWithTheNextRun)
{
    AKCore::Run(task(&itemA, "A", 100));
    AKCore::Tick();
    AKCore::Stop();
    advance(500);
    EXPECT_EQ(AKCore::Tasks().size(), 1u);
    AKCore::Run(task(&itemB, "B", 0));
    ASSERT_NE(AKCore::AnimTimer(), nullptr);
    AKCore::Tick();
    EXPECT_EQ(log, (Log { "A start", "A frame@0", "A frame@500", "B start", "B frame@0", "B last", "A last" }));
}

// The real timer drives the kit on its own.
TEST(AKCoreTimerTest, TheTimerPlaysAnAnimationToItsEnd)
{
    QWidget window;
    auto* control = new QWidget(&window);
    control->setGeometry(0, 0, 20, 20);
    AKCore::Run(std::make_shared<AKMoveTask>(control, AKRect { 60, 30, 40, 10 }, 0.1, 29));
    EXPECT_TRUE(GuiTestKit::WaitFor([] { return AKCore::Tasks().empty(); }));
    EXPECT_EQ(control->geometry(), QRect(60, 30, 40, 10));
    EXPECT_EQ(AKCore::AnimTimer(), nullptr);
}

} // namespace
