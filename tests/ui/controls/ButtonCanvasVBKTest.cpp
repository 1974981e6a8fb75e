/*
 * Presses, drags and draws two kinds of button on an offscreen grab, then checks which signals
 * came, in which order, and the colour of single pixels. The tests steer the buttons through two
 * values they share with the fixture: `ticks`, set before each press as the time of that press,
 * and `active`, set before a grab as the activation the look follows. Pointer positions are in the
 * button's own coordinates and may lie outside it. A signal spy or handler has to be connected
 * before the press or grab it is to hear.
 */
#include "ControlFixture.h"

#include "graphics/AppPictures.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"

#include <QSignalSpy>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

using PushButtonTest = ControlFixture;

// Presses are numbered from 0. With presses at 0 and 30 the gap is exactly 30, so press 1 is a
// double click; at 31 it is not. With 0, 10, 20, 30, press 1 is one, press 2 is not because press
// 1 already was, and press 3 is one again.
TEST_F(PushButtonTest, DoubleClickCountsTheSecondOfTwoPressesWithin30TicksNeverTwoInARow)
{
    struct Case
    {
        std::vector<double> presses;
        QList<int> doubleClicks;
    };
    const std::vector<Case> cases = {
        { { 0, 30 }, { 1 } },
        { { 0, 31 }, {} },
        { { 0, 10, 20, 30 }, { 1, 3 } },
    };
    for (const Case& c : cases) {
        // Each case has a button of its own, since the ticks go back to 1000 and a press of the
        // case before must not pair with the first press here.
        ModernSidebarButtonVBK button;
        button.resize(39, 38);
        QList<int> seen;
        int press = 0;
        QObject::connect(&button, &CanvasVBK::DoubleClick, [&](int, int) { seen << press; });
        QStringList order;
        QObject::connect(&button, &CanvasVBK::DoubleClick, [&](int, int) { order << "double"; });
        QObject::connect(&button, &CanvasVBK::MouseDown, [&](int, int) { order << "down"; });
        for (double at : c.presses) {
            ticks = 1000 + at;
            Press(&button, 5, 5);
            Release(&button, 5, 5);
            // Counted up only after the release, so a DoubleClick raised by this press is noted
            // under this press's own number.
            ++press;
        }
        EXPECT_EQ(seen, c.doubleClicks);
        if (!c.doubleClicks.isEmpty()) {
            // The first press gives one "down" at index 0, so the entries at 1 and 2 belong to the
            // second press.
            EXPECT_EQ(order.mid(1, 2), QStringList({ "double", "down" })) << "DoubleClick comes before MouseDown";
        }
    }
}

// The rectangle includes its width and height: on a 39 by 38 button a release at (39, 38) acts
// although the last pixel is (38, 37). One step further, y = 39, or x = -1, does not.
TEST_F(PushButtonTest, ActionOnlyForAReleaseInsideTheInclusiveRectangle)
{
    ModernSidebarButtonVBK button;
    button.resize(39, 38);
    QSignalSpy action(&button, &ButtonCanvasVBK::Action);
    struct Case
    {
        int x, y;
        bool acts;
    };
    for (const Case& c : { Case { 39, 38, true }, Case { 0, 0, true }, Case { -1, 5, false }, Case { 5, 39, false } }) {
        action.clear();
        Press(&button, 5, 5);
        Release(&button, c.x, c.y);
        EXPECT_EQ(action.count(), c.acts ? 1 : 0) << c.x << "," << c.y;
    }
    action.clear();
    // Push raises Action without any pointer, and -1, -1 stand in the place of a position.
    button.Push();
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action[0], QVariantList({ -1, -1 }));
}

// The drag ends at x = 200 on a button 106 wide. The release is still reported as MouseUp; the
// whole list is compared, so an Action at any point fails the test.
TEST_F(PushButtonTest, PressDragOutReleaseRaisesNoAction)
{
    ToolbandVBK button;
    button.resize(106, 49);
    GuiTestKit::EventRecorder events;
    QObject::connect(&button, &CanvasVBK::MouseDown, [&](int, int) { events.Record("MouseDown"); });
    QObject::connect(&button, &CanvasVBK::MouseDrag, [&](int, int) { events.Record("MouseDrag"); });
    QObject::connect(&button, &CanvasVBK::MouseUp, [&](int, int) { events.Record("MouseUp"); });
    QObject::connect(&button, &ButtonCanvasVBK::Action, [&](int, int) { events.Record("Action"); });
    Press(&button, 10, 10);
    Drag(&button, 200, 10);
    Release(&button, 200, 10);
    EXPECT_EQ(events.Events(), QStringList({ "MouseDown", "MouseDrag", "MouseUp" }));
}

TEST_F(PushButtonTest, AsksForIconsOnceAndWithoutIconDrawsOnlyItsBackground)
{
    ToolbandVBK button;
    button.resize(106, 49);
    button.Caption("Start Processing");
    QSignalSpy ask(&button, &ButtonCanvasVBK::AskForIcons);
    // Drawn twice with nobody supplying an icon: the second grab must not ask again even though
    // the first request went unanswered.
    Grab(&button);
    const QImage image = Grab(&button);
    EXPECT_EQ(ask.count(), 1);
    // The band's rows; no caption pixels without an icon.
    struct Row
    {
        int y;
        unsigned rgb;
    };
    // Column 53 is the middle of the 106 wide band, where a centred caption would leave its
    // pixels.
    for (const Row& r :
        { Row { 0, 0x2E2E2E }, Row { 1, 0xDADADA }, Row { 2, 0xB5B5B5 }, Row { 25, 0x979797 }, Row { 48, 0x797979 } })
        EXPECT_TRUE(PixelIs(image, { 53, r.y }, QColor(QRgb(r.rgb))));
}

TEST_F(PushButtonTest, IconIsCentredWithItsCaptionAndFollowsPressAndActivation)
{
    const Color red(0xFF0000), blue(0x0000FF);
    // The two members of the picture differ in colour, so the pixel shows which one was drawn;
    // ForScale names the one to expect at the scale of the run.
    SolidPicture("picToolbandPlay", { 20, 20 }, red, blue);
    ToolbandVBK button;
    button.resize(106, 49);
    QObject::connect(&button, &ButtonCanvasVBK::AskForIcons,
        [&] { button.Icon = std::make_shared<PictureVBK>(picToolbandPlay(), picToolbandPlay2x()); });
    const QColor icon = ForScale(red, blue).ToQColor();
    QImage image = Grab(&button);
    // No caption: the 20-high icon alone, centred: left 43, top 14.
    EXPECT_TRUE(PixelIs(image, { 43, 14 }, icon));
    // The last pixel of the icon: 43 + 20 - 1 = 62 and 14 + 20 - 1 = 33. The next two checks look
    // just outside its left and top edges.
    EXPECT_TRUE(PixelIs(image, { 62, 33 }, icon));
    EXPECT_FALSE(PixelIs(image, { 42, 14 }, icon));
    EXPECT_FALSE(PixelIs(image, { 43, 13 }, icon));

    // The point lies on the icon. 0xFF - 0x40 = 0xBF, while the channels at 0 stay there.
    Press(&button, 50, 20);
    EXPECT_TRUE(PixelIs(Grab(&button), { 50, 20 }, ForScale(Color(0xBF0000), Color(0x0000BF)).ToQColor()))
        << "pressed: darkened by 64";
    // Released first, so that the darkening of a press cannot be what makes the inactive pixel
    // differ.
    Release(&button, 50, 20);
    active = false;
    EXPECT_FALSE(PixelIs(Grab(&button), { 50, 20 }, icon)) << "inactive: the disabled variant";
}

TEST_F(PushButtonTest, SidebarColoursFollowActivationOnly)
{
    ModernSidebarButtonVBK button;
    button.resize(39, 38);
    // Disabled throughout, and yet the first case expects the active colours: being enabled has no
    // part in the look.
    button.setEnabled(false);
    struct Case
    {
        bool active;
        unsigned fill, row0, row1;
    };
    for (const Case& c :
        { Case { true, 0xCCD3DD, 0xA3A9B0, 0xD9DFE4 }, Case { false, 0xE8E8E8, 0xC7C7C7, 0xF6F6F6 } }) {
        // The same button is drawn in both states, so it has to take up the changed activation at
        // the next grab.
        active = c.active;
        const QImage image = Grab(&button);
        EXPECT_TRUE(PixelIs(image, { 20, 0 }, QColor(QRgb(c.row0))));
        EXPECT_TRUE(PixelIs(image, { 20, 1 }, QColor(QRgb(c.row1))));
        EXPECT_TRUE(PixelIs(image, { 20, 20 }, QColor(QRgb(c.fill))));
    }
}

} // namespace
