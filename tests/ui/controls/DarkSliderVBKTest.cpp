/*
 * Checks a slider's arithmetic between positions and values, its signal counts and its drawing.
 * The fixture's slider is 116 wide with a range of 0 to 200, and the expected numbers in the tests
 * follow from that size. The drawing tests write solid pictures first, grab the control and probe
 * single pixels just inside or outside a part's edge.
 */
#include "ControlFixture.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/DarkSliderVBK.h"

#include <QSignalSpy>
#include <QTest>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

class DarkSliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it makes the picture folder that the drawing tests
        // write to.
        ControlFixture::SetUp();
        slider.resize(116, 13);
        slider.Minimum(0);
        slider.Maximum(200);
    }
    DarkSliderVBK slider;
};

TEST_F(DarkSliderTest, PositionsAndValuesBothWays)
{
    // The numbers fit a travel of 116 - 14 = 102 that starts at x 7: x 58 gives 51 * 200 / 102 =
    // 100, and x 108 gives 101 * 200 / 102 = 198.04, so 198. Positions beyond either end are
    // limited to the range.
    struct ToValue
    {
        int x, value;
    };
    for (const ToValue& c : { ToValue { 58, 100 }, ToValue { 0, 0 }, ToValue { 7, 0 }, ToValue { 108, 198 },
             ToValue { 109, 200 }, ToValue { 500, 200 }, ToValue { -20, 0 } })
        EXPECT_EQ(slider.XYToValue(c.x, 99), c.value) << "x " << c.x;
    // The way back gives the knob's left edge, without the 7 of the pointer's position: 100 * 102
    // / 200 = 51.
    struct ToX
    {
        int value, x;
    };
    for (const ToX& c : { ToX { 100, 51 }, ToX { 0, 0 }, ToX { 200, 102 }, ToX { -3, 0 } })
        EXPECT_EQ(slider.ValueToX(c.value), c.x) << "value " << c.value;
}

TEST_F(DarkSliderTest, NoRangeOrNoTrackGivesTheMinimumInsteadOfNoNumber)
{
    slider.Minimum(5);
    slider.Maximum(5);
    EXPECT_EQ(slider.XYToValue(60, 0), 5);
    EXPECT_EQ(slider.ValueToX(5), 0);
    slider.Maximum(10);
    // At a width of 14 the travel is 14 - 14 = 0, which would otherwise be a divisor.
    slider.resize(14, 13);
    EXPECT_EQ(slider.XYToValue(60, 0), 5);
}

TEST_F(DarkSliderTest, ValueChangedCounts)
{
    QSignalSpy changed(&slider, &DarkSliderVBK::ValueChanged);
    Press(&slider, 58, 5);
    Release(&slider, 58, 5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(slider.Value(), 100);

    // The value is 100 already, so the two signals expected below show that ValueChanged does not
    // need a new value.
    slider.LiveScroll = true;
    changed.clear();
    Press(&slider, 58, 5);
    Drag(&slider, 58, 5);
    Drag(&slider, 58, 9); // moves, same value
    Release(&slider, 58, 5);
    EXPECT_EQ(changed.count(), 2);

    changed.clear();
    // Setting the value from code signals too: this is one of the two signals counted below, the
    // Right key gives the other.
    slider.Value(200);
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_Up);
    EXPECT_EQ(changed.count(), 2) << "the arrow at the maximum assigns it again; up does nothing";
    EXPECT_EQ(slider.Value(), 200);
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(slider.Value(), 199);
}

TEST_F(DarkSliderTest, KnobSitsAtItsValueAndShowsDisabledWhileInactiveEvenWhenPressed)
{
    const Color red(0xFF0000), blue(0x0000FF), grey(0x777777), greyer(0x555555);
    SolidPicture("picDarkSliderKnobRegular", { 13, 13 }, red, blue);
    SolidPicture("picDarkSliderKnobDisabled", { 13, 13 }, grey, greyer);
    slider.Value(100);
    QImage image = Grab(&slider);
    // Value 100 puts the 13 wide knob at x 51 to 63, so these are its first and last pixels, and x
    // 50 is just outside.
    EXPECT_TRUE(PixelIs(image, { 51, 0 }, ForScale(red, blue).ToQColor()));
    EXPECT_TRUE(PixelIs(image, { 63, 12 }, ForScale(red, blue).ToQColor()));
    EXPECT_FALSE(PixelIs(image, { 50, 6 }, ForScale(red, blue).ToQColor()));
    // The fixture's activity callback reads this member at each call, so the change holds from
    // here on.
    active = false;
    Press(&slider, 58, 5);
    EXPECT_TRUE(PixelIs(Grab(&slider), { 57, 6 }, ForScale(grey, greyer).ToQColor()));
}

TEST_F(DarkSliderTest, TrackReachesTheRightCapWhateverTheMiddleWidth)
{
    const Color left(0x00FF00), mid(0x0000FF), right(0xFF0000);
    // Both scales get the same colour here, so the checks need no ForScale.
    SolidPicture("picDarkSliderTrackLeft", { 3, 5 }, left, left);
    SolidPicture("picDarkSliderTrackMid", { 4, 5 }, mid, mid);
    SolidPicture("picDarkSliderTrackRight", { 3, 5 }, right, right);
    // A knob of one pixel leaves the probed points of the track uncovered.
    SolidPicture("picDarkSliderKnobRegular", { 1, 1 }, mid, mid);
    const QImage image = Grab(&slider);
    EXPECT_TRUE(PixelIs(image, { 7, 3 }, left.ToQColor()));
    EXPECT_TRUE(PixelIs(image, { 60, 3 }, mid.ToQColor()));
    EXPECT_TRUE(PixelIs(image, { 105, 3 }, mid.ToQColor()));
    // (116 - 3 - 3 - 14) / 4 = 24: 25 pieces from x 10, the right cap at 110.
    EXPECT_TRUE(PixelIs(image, { 110, 3 }, right.ToQColor()));
}

} // namespace
