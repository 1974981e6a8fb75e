/*
 * Checks how a round dial turns a pointer position into an angle, when it reports a change and
 * where it draws its mark. The dial is 26 x 26 with its centre at (13, 13), and the probed points
 * and pixels follow from that. Drags are sent straight to the control, which lets the tests reach
 * a disabled dial too.
 */
#include "ControlFixture.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/DialControl.h"

#include <QSignalSpy>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

using DialTest = ControlFixture;

TEST_F(DialTest, AngleFromADragIsClockwiseFromUp)
{
    struct Case
    {
        int x, y;
        double angle;
    };
    // y grows downwards, so (13, 0) is straight up and gives 0, and (26, 13) is to the right and
    // gives 90.
    for (const Case& c : { Case { 13, 0, 0 }, Case { 26, 13, 90 }, Case { 13, 26, 180 }, Case { 0, 13, 270 },
             Case { 0, 0, 315 }, Case { 26, 26, 135 }, Case { 0, 26, 225 }, Case { 26, 0, 45 } }) {
        const std::optional<double> angle = DialControl::AngleFromPoint({ 13, 13 }, c.x, c.y);
        ASSERT_TRUE(angle);
        EXPECT_NEAR(*angle, c.angle, 1e-9) << c.x << "," << c.y;
    }
    // The centre itself has no direction, so there is no angle to return.
    EXPECT_FALSE(DialControl::AngleFromPoint({ 13, 13 }, 13, 13));
    EXPECT_EQ(DialControl::DimpleRadius(26), 5);
    EXPECT_EQ(DialControl::DimpleRadius(30), 6);
}

TEST_F(DialTest, DragsChangeTheAngleOnlyWhenEnabledAndNew)
{
    DialControl dial;
    dial.resize(26, 26);
    QSignalSpy change(&dial, &DialControl::Change);
    Press(&dial, 26, 13);
    Release(&dial, 26, 13);
    EXPECT_EQ(change.count(), 0) << "a press alone does nothing";
    Press(&dial, 20, 20);
    // Only this drag gives a new angle, 90. The next repeats it, and the one to the centre has
    // none.
    Drag(&dial, 26, 13);
    Drag(&dial, 26, 13);
    Drag(&dial, 13, 13);
    Release(&dial, 13, 13);
    EXPECT_EQ(change.count(), 1);
    EXPECT_DOUBLE_EQ(dial.Angle(), 90);

    dial.setEnabled(false);
    Press(&dial, 13, 0);
    Drag(&dial, 13, 26);
    // On a disabled dial the angle set from code is refused as well, not just the drag.
    dial.Angle(45);
    EXPECT_EQ(change.count(), 1);
    EXPECT_DOUBLE_EQ(dial.Angle(), 90);
}

TEST_F(DialTest, DimpleSitsOnItsCircle)
{
    const Color face(0xFFFFFF), dimple(0xFF0000), dimple2x(0x0000FF);
    SolidPicture("picDial", { 26, 26 }, face, face);
    SolidPicture("picResizeWidget", { 2, 2 }, dimple, dimple2x);
    DialControl dial;
    dial.resize(26, 26);
    const QColor mark = ForScale(dimple, dimple2x).ToQColor();
    // Angle 0: centre (13, 8), so the 2 x 2 dimple covers (12..13, 7..8).
    EXPECT_TRUE(PixelIs(Grab(&dial), { 12, 7 }, mark));
    dial.Angle(90);
    const QImage image = Grab(&dial);
    // At 90 the mark's centre is 13 + 5 = 18 across and 13 down, so the 2 x 2 dimple covers 17 to
    // 18 and 12 to 13.
    EXPECT_TRUE(PixelIs(image, { 17, 12 }, mark));
    EXPECT_FALSE(PixelIs(image, { 12, 7 }, mark));
}

} // namespace
