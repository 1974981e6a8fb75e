/*
 * Checks the rectangle type, the task base class and the move task by calling Start, Perform and
 * HasCompleted directly, without running the scheduler. The move task reads its item's geometry at
 * Start, eases each coordinate towards NewRect in Perform(false) and lands on NewRect in
 * Perform(true). Tests on the fixture advance its clock by hand, so each frame falls at an exact
 * run time.
 */
#include "AnimationFixture.h"

#include "platform/Exceptions.h"
#include "ui/controls/animation/AKMoveTask.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace {

QRect toQRect(const AKRect& r)
{
    return { r.Left, r.Top, r.Width, r.Height };
}

TEST(AKRectTest, StringValueInBothByteOrders)
{
    // The width has four different bytes, so a wrong byte order cannot go unnoticed, and the
    // negative top covers the sign: -2 is stored as fffffffe.
    const AKRect rect { 1, -2, 0x01020304, 300 };
    const QByteArray little = QByteArray::fromHex("01000000"
                                                  "feffffff"
                                                  "04030201"
                                                  "2c010000");
    const QByteArray big = QByteArray::fromHex("00000001"
                                               "fffffffe"
                                               "01020304"
                                               "0000012c");
    EXPECT_EQ(rect.StringValue(true), little);
    EXPECT_EQ(rect.StringValue(false), big);

    AKRect back;
    back.StringValue(false, big);
    EXPECT_EQ(back, rect);
    // Cleared so that the second read cannot pass on values left by the first.
    back = {};
    back.StringValue(true, little);
    EXPECT_EQ(back, rect);
    // Four 32-bit fields need 16 bytes; 15 is one short and must throw rather than read past the
    // end.
    EXPECT_THROW(back.StringValue(true, little.left(15)), OutOfBoundsException);
}

TEST(AKRectTest, CreateRectTakesTopLeftHeightWidth)
{
    EXPECT_EQ(AKCore::CreateRect(1, 2, 3, 4), (AKRect { 2, 1, 4, 3 }));
}

TEST(AKTaskTest, FailuresCarryTheirMessages)
{
    const struct
    {
        std::function<void()> act;
        QString message;
    } cases[] = {
        { [] { AKMoveTask task(nullptr); }, "AKTask must receive a non-nil item to animate." },
        { [] { AKMoveTask task(nullptr, {}, 1, 0); }, "AKTask must receive a non-nil item to animate." },
        { [] { AKTask().Perform(false); }, "Subclasses of AKTask must override the Perform method." },
        { [] { AKTask().HasCompleted(); }, "Subclasses of AKTask must override the HasCompleted method." },
    };
    // A missing exception is reported without ending the loop, so the remaining cases still run.
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << "no exception for: " << c.message.toStdString();
        } catch (const NilObjectException& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

TEST(AKTaskTest, NextTaskAppendsAtTheEndOfTheChain)
{
    auto a = std::make_shared<AKTask>();
    auto b = std::make_shared<AKTask>();
    auto c = std::make_shared<AKTask>();
    a->NextTask(b);
    // The second call on a does not replace b: it follows the chain and hangs c behind b. The null
    // that comes next leaves the chain as it is.
    a->NextTask(c);
    a->NextTask(nullptr);
    EXPECT_EQ(a->NextTask(), b);
    EXPECT_EQ(b->NextTask(), c);
    EXPECT_EQ(c->NextTask(), nullptr);
}

// Ten digits from a leading 1 still fit Int32 (a longer text would not); a move task keeps 0.
TEST(AKTaskTest, IdentifierFitsInt32)
{
    for (int i = 0; i < 50; ++i) {
        const qint32 id = AKTask().UniqueID();
        EXPECT_GE(id, 1000000000);
        EXPECT_LE(id, 1999999999);
    }
    QWidget item;
    EXPECT_EQ(AKMoveTask(&item).UniqueID(), 0);
}

class AKMoveTaskTest : public AnimationFixture
{
protected:
    QWidget window;
    // Owned by window as its Qt parent, so it must not be deleted here. It is declared after
    // window because its initialiser needs window to exist.
    QWidget* control = new QWidget(&window);

    void SetUp() override
    {
        AnimationFixture::SetUp();
        window.setGeometry(100, 100, 400, 300);
        control->setGeometry(10, 20, 30, 40);
    }
};

TEST_F(AKMoveTaskTest, OneArgumentTaskTargetsWhereTheItemIs)
{
    AKMoveTask task(control);
    EXPECT_EQ(task.NewRect, (AKRect { 10, 20, 30, 40 }));
    EXPECT_EQ(task.Duration, 0);
    EXPECT_EQ(task.EasingMethod, 0);
    // A duration of 0 has already run out, so the task counts as complete without a Start.
    EXPECT_TRUE(task.HasCompleted());
}

TEST_F(AKMoveTaskTest, FramesFollowTheCurveFromTheStartRectangle)
{
    // CreateRect takes top, left, height, width, so the target is left 110, top 120, width 130,
    // height 140. The delta is target minus start: 110, 120, 130 - 10 = 120 and 140 - 10 = 130. A
    // quarter of the way along the straight line gives 27.5, 30, 10 + 30 = 40 and 10 + 32.5 =
    // 42.5.
    AKMoveTask task(control, AKCore::CreateRect(120, 110, 140, 130), 1.0, 0);
    control->setGeometry(0, 0, 10, 10); // moved after creation: the start is taken at Start
    task.Start();
    EXPECT_EQ(task.OriginalRect(), (AKRect { 0, 0, 10, 10 }));
    EXPECT_EQ(task.Delta(), (AKRect { 110, 120, 120, 130 }));
    advance(250);
    task.Perform(false);
    EXPECT_EQ(control->geometry(), QRect(27, 30, 40, 42)); // 27.5 and 42.5 truncate
    EXPECT_FALSE(task.HasCompleted());
    // 250 + 750 ms is exactly the one second of the duration; reaching it is enough to complete.
    advance(750);
    EXPECT_TRUE(task.HasCompleted());
    task.Perform(true);
    EXPECT_EQ(control->geometry(), QRect(110, 120, 130, 140));
}

TEST_F(AKMoveTaskTest, UnknownCurveGivesZerosUntilTheFinalFrame)
{
    // For a method outside 0 to 30 the easing function answers 0.0 instead of the begin value, so
    // every coordinate becomes 0. The final frame takes the target without asking the curve.
    AKMoveTask task(control, { 50, 60, 70, 80 }, 1.0, 99);
    task.Start();
    advance(100);
    task.Perform(false);
    EXPECT_EQ(control->geometry(), QRect(0, 0, 0, 0));
    task.Perform(true);
    EXPECT_EQ(control->geometry(), QRect(50, 60, 70, 80));
}

// A zero duration divides by zero and a circle read past its end takes a square root of a negative number: such a
// coordinate lands on its target instead of on whatever a cast of NaN gives.
TEST_F(AKMoveTaskTest, ValuesThatAreNoNumbersLandOnTheTarget)
{
    const AKRect target { 5, 6, 7, 8 };
    // Method 1 at time 0 of duration 0 computes 0 / 0.
    AKMoveTask instant(control, target, 0, 1);
    instant.Start();
    instant.Perform(false);
    EXPECT_EQ(control->geometry(), toQRect(target));

    // Moved off the target again, otherwise the second check would pass even if the circle task
    // did nothing.
    control->setGeometry(10, 20, 30, 40);
    AKMoveTask circle(control, target, 1.0, 19);
    circle.Start();
    // 1.5 times the duration puts 1 - 1.5 * 1.5 = -1.25 under the square root.
    advance(1500);
    circle.Perform(false);
    EXPECT_EQ(control->geometry(), toQRect(target));
}

TEST_F(AKMoveTaskTest, NeverStartedTaskCompletesOnceTheClockReachesItsDuration)
{
    // Without a Start the run time is counted from 0, so it equals the clock: 1000 s are 1e9
    // microseconds and just complete, while 1000.001 s are 1000 microseconds more and do not.
    AKMoveTask task(control, {}, 1000.0, 0); // 1e9 microseconds, the clock's reading
    EXPECT_FALSE(task.HasStarted());
    EXPECT_TRUE(task.HasCompleted());
    task.Duration = 1000.001;
    EXPECT_FALSE(task.HasCompleted());
}

TEST_F(AKMoveTaskTest, WindowBoundsAreItsClientArea)
{
    AKMoveTask task(&window, AKCore::CreateRect(200, 150, 250, 350), 0, 0);
    task.Perform(true);
    EXPECT_EQ(window.geometry(), QRect(150, 200, 350, 250));
    EXPECT_EQ(AKCore::AKBounds(&window), (AKRect { 150, 200, 350, 250 }));
}

} // namespace
