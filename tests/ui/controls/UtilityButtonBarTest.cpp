/*
 * Drives a UtilityButtonBar with presses, drags, releases and keys, and checks it through painted
 * pixels and recorded signals. As a resizer handle it turns a drag into a RequestNewPosition
 * signal; as a button it emits Action, and that role wins when both are set. The clock variable
 * ticks belongs to the fixture, and the tests advance it by hand to decide whether two presses
 * make a double click.
 */
#include "ControlFixture.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/UtilityButtonBar.h"

#include <QSignalSpy>
#include <QTest>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

using UtilityBarTest = ControlFixture;

TEST_F(UtilityBarTest, FaceRowsNormalAndPressed)
{
    UtilityButtonBar bar;
    bar.resize(40, 11);
    bar.IsButton = true;
    QImage image = Grab(&bar);
    EXPECT_TRUE(PixelIs(image, { 20, 0 }, QColor(0xFEFEFE)));
    EXPECT_TRUE(PixelIs(image, { 20, 9 }, QColor(0xF6F6F6)));
    EXPECT_TRUE(PixelIs(image, { 20, 10 }, QColor(0xEBEBEB))) << "an 11-high segment has one flat row";
    // The first grab is a finished image, so the bar has to be grabbed again to show the pressed
    // face.
    bar.DrawPressed(true);
    image = Grab(&bar);
    EXPECT_TRUE(PixelIs(image, { 20, 0 }, QColor(0xC5C5C5)));
    EXPECT_TRUE(PixelIs(image, { 20, 10 }, QColor(0xBABABA)));
}

TEST_F(UtilityBarTest, GripAsksForTheTopOrLeftThatKeepsItUnderThePointer)
{
    QWidget window;
    window.resize(400, 400);
    struct Case
    {
        QRect geometry;
        QPoint drag;
        int expected;
    };
    // The answer is the grip's old edge plus the pointer's travel since the press at 3, 3. The
    // wide grip moves its top: 100 + 13 - 3 = 110. The tall one moves its left: 100 + 9 - 3 = 106.
    // A square one counts as tall: 50 + 7 - 3 = 54.
    for (const Case& c : { Case { { 10, 100, 200, 6 }, { 5, 13 }, 110 }, Case { { 100, 10, 6, 200 }, { 9, 5 }, 106 },
             Case { { 50, 50, 20, 20 }, { 7, 3 }, 54 } }) {
        UtilityButtonBar grip(&window);
        grip.setGeometry(c.geometry);
        grip.IsResizerHandle = true;
        QSignalSpy request(&grip, &UtilityButtonBar::RequestNewPosition);
        Press(&grip, 3, 3);
        Drag(&grip, 3, 3); // the same place: nothing asked
        Drag(&grip, c.drag.x(), c.drag.y());
        Release(&grip, c.drag.x(), c.drag.y());
        ASSERT_EQ(request.count(), 1) << c.geometry.width() << "x" << c.geometry.height();
        EXPECT_EQ(request[0][0].toInt(), c.expected);

        // A drag continuing a press that completed a double click asks for nothing.
        request.clear();
        ticks += 100;
        Press(&grip, 3, 3);
        Release(&grip, 3, 3);
        // Only 10 ticks separate this press from the click before it, which makes it the second
        // half of a double click.
        ticks += 10;
        Press(&grip, 3, 3);
        Drag(&grip, c.drag.x(), c.drag.y());
        Release(&grip, c.drag.x(), c.drag.y());
        EXPECT_EQ(request.count(), 0);
    }
}

TEST_F(UtilityBarTest, AButtonActsOnEveryReleaseAndOnKeysEvenWhenItIsAlsoAGrip)
{
    UtilityButtonBar bar;
    bar.resize(200, 6);
    bar.IsButton = true;
    bar.IsResizerHandle = true;
    bar.open();
    EXPECT_EQ(bar.cursor().shape(), Qt::SplitVCursor);
    QSignalSpy action(&bar, &UtilityButtonBar::Action);
    QSignalSpy request(&bar, &UtilityButtonBar::RequestNewPosition);
    Press(&bar, 3, 3);
    Drag(&bar, 3, 40);
    Release(&bar, 3, 40);
    EXPECT_EQ(request.count(), 0);
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action[0], QVariantList({ 3, 40 })) << "a release outside still acts";
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_X })
        QTest::keyClick(&bar, key);
    // One action came from the mouse release and three from Return, Enter and Space; X adds none.
    EXPECT_EQ(action.count(), 4);
}

TEST_F(UtilityBarTest, LeftAlignedCaptionNeedsRoom)
{
    struct Case
    {
        int width;
        bool left, drawn;
    };
    for (const Case& c : { Case { 24, false, false }, Case { 25, true, false }, Case { 60, false, true } }) {
        UtilityButtonBar bar;
        bar.resize(c.width, 20);
        bar.Caption("Wide");
        bar.CaptionAlignment = 1;
        bar.HasLeftBorder = c.left;
        // A white border keeps the scan below from taking border pixels for caption text.
        bar.BorderColor = Color(0xFFFFFF);
        const QImage image = Grab(&bar);
        bool dark = false;
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < 20; ++y)
                dark = dark || GuiTestKit::PixelAt(image, { x, y }).lightness() < 150;
        EXPECT_EQ(dark, c.drawn) << c.width;
    }
}

} // namespace
