/*
 * Checks a two-state switch and two icon canvases through their signals, sizes and pictures. The
 * switch fixture writes one picture for each look in a colour of its own, so a single pixel in the
 * middle tells which look was drawn. Tests change the press, the pointer's place or the window's
 * activity and grab again after each step. The icon test relies on an application-wide window
 * icon, which it sets and clears itself.
 */
#include "ControlFixture.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/AlertCanvas.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/DarkSwitch.h"

#include <QApplication>
#include <QIcon>
#include <QSignalSpy>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

class DarkSwitchTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // Six looks, each with its own 1x and 2x colour.
        unsigned rgb = 0x100000;
        // The looks step through the red byte, 0x10, 0x30 and so on up to 0xB0, and the 2x member
        // adds 0x80 in blue, so no two of the twelve colours are equal.
        for (const char* name : { "picDarkSwitchLeftNormal", "picDarkSwitchLeftPressed", "picDarkSwitchLeftDisabled",
                 "picDarkSwitchRightNormal", "picDarkSwitchRightPressed", "picDarkSwitchRightDisabled" }) {
            SolidPicture(name, { 37, 16 }, Color(rgb), Color(rgb + 0x80), "tiff");
            // The colour is resolved for the running scale here, so the tests can look it up by
            // picture name alone.
            colours[name] = ForScale(Color(rgb), Color(rgb + 0x80)).ToQColor();
            rgb += 0x200000;
        }
    }
    std::map<std::string, QColor> colours;
};

TEST_F(DarkSwitchTest, ValueChangedOnlyForANewValueAndAClickFlipsFirst)
{
    DarkSwitch sw;
    QSignalSpy changed(&sw, &DarkSwitch::ValueChanged);
    // A new switch is off, so this assigns the value it already has and must stay silent.
    sw.Value(false);
    EXPECT_EQ(changed.count(), 0);
    sw.Value(true);
    EXPECT_EQ(changed.count(), 1);

    // Starts as true, the opposite of the expected result, so that a slot that never ran would
    // fail the check as well.
    bool valueInSlot = true;
    QObject::connect(&sw, &DarkSwitch::ValueChanged, [&] { valueInSlot = sw.Value(); });
    Press(&sw, 5, 5);
    Release(&sw, 100, 100); // outside: still flips
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(valueInSlot);
}

TEST_F(DarkSwitchTest, ARefusedPressOnADisabledSwitchChangesNothing)
{
    DarkSwitch sw;
    sw.setEnabled(false);
    QSignalSpy changed(&sw, &DarkSwitch::ValueChanged);
    // Straight to the handlers: the window system sends a disabled widget no mouse events at all.
    Press(&sw, 5, 5);
    Release(&sw, 5, 5);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(sw.Value());
}

TEST_F(DarkSwitchTest, PictureFollowsPressPointerAndActivation)
{
    DarkSwitch sw;
    // A size other than the picture's, to show that open() sets the control back to 37 x 16.
    sw.resize(60, 30);
    sw.open();
    EXPECT_EQ(sw.size(), QSize(37, 16));
    EXPECT_TRUE(PixelIs(Grab(&sw), { 18, 8 }, colours["picDarkSwitchLeftNormal"]));
    Enter(&sw);
    Press(&sw, 18, 8);
    EXPECT_TRUE(PixelIs(Grab(&sw), { 18, 8 }, colours["picDarkSwitchLeftPressed"]));
    // x 50 is beyond the 37 wide switch: the button is still held, but the pressed look goes away.
    Drag(&sw, 50, 8);
    EXPECT_TRUE(PixelIs(Grab(&sw), { 18, 8 }, colours["picDarkSwitchLeftNormal"]));
    // The release outside still flips the switch, and the on state uses the Right pictures.
    Release(&sw, 50, 8);
    EXPECT_TRUE(PixelIs(Grab(&sw), { 18, 8 }, colours["picDarkSwitchRightNormal"]));
    active = false;
    EXPECT_TRUE(PixelIs(Grab(&sw), { 18, 8 }, colours["picDarkSwitchRightDisabled"]));
}

using IconCanvasTest = ControlFixture;

TEST_F(IconCanvasTest, IconsKeepTheirSizeAndDrawTheMemberOfTheScale)
{
    const Color red(0xFF0000), blue(0x0000FF), green(0x00FF00);
    SolidPicture("picTypeAlert", { 16, 16 }, red, blue);
    AlertCanvas alert;
    alert.resize(40, 40);
    QSignalSpy alertPaint(&alert, &CanvasVBK::Paint);
    alert.open();
    EXPECT_EQ(alert.size(), QSize(16, 16));
    EXPECT_TRUE(PixelIs(Grab(&alert), { 15, 15 }, ForScale(red, blue).ToQColor()));
    // The alert draws its picture without raising Paint, unlike the application icon below.
    EXPECT_EQ(alertPaint.count(), 0);

    // Without the program's picture, the desktop's icon of the application; the owner paints over it.
    QPixmap desktop(128, 128);
    // 128 pixels are enough to fill the 64 x 64 canvas at 2x without enlarging the icon.
    desktop.fill(green.ToQColor());
    QApplication::setWindowIcon(QIcon(desktop));
    ApplicationIconCanvas icon;
    icon.open();
    EXPECT_EQ(icon.size(), QSize(64, 64));
    QObject::connect(&icon, &CanvasVBK::Paint, [](Graphics& g) {
        g.state.ForeColor = Color(0x000000);
        g.FillRect(0, 0, 1, 1);
    });
    QImage image = Grab(&icon);
    // The far corner shows the icon, while the first pixel shows what the Paint handler drew after
    // it.
    EXPECT_TRUE(PixelIs(image, { 63, 63 }, green.ToQColor()));
    EXPECT_TRUE(PixelIs(image, { 0, 0 }, Qt::black));

    // The canvas is already open; the new picture must replace the desktop's icon at the next
    // grab.
    SolidPicture("picAppIcon", { 64, 64 }, red, blue);
    EXPECT_TRUE(PixelIs(Grab(&icon), { 63, 63 }, ForScale(red, blue).ToQColor()));
    // The window icon belongs to the whole application, so it is cleared for tests that run later
    // in the same process.
    QApplication::setWindowIcon(QIcon());
}

} // namespace
