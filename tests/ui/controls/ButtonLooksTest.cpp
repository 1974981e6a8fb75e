/*
 * Checks the looks and the triggering of two painted buttons, by reading pixels from grabs and
 * counting Action signals. The bevel button shows its value, its press and its borders in its
 * rows, and acts by whether the pointer is over it. The textured button fixes its height by the
 * first one it is given, can be pushed by keys, and fits its caption between margins. A test sets
 * the state first and grabs afterwards, as an image holds only the look at that moment.
 */
#include "ControlFixture.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/TexturedButtonVBK.h"

#include <QSignalSpy>
#include <QTest>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

using BevelTest = ControlFixture;

// Column 10 is read from top to bottom of a button 24 high. The glass breaks between rows 10 and
// 11, and row 23 is the bottom border, in the same colour as the right border at x = 79.
TEST_F(BevelTest, GlassRowsOnOffAndPressed)
{
    CustomBevelButtonVBK button;
    button.resize(80, 24);
    button.HasBottomBorder(true);
    button.HasRightBorder(true);
    struct Row
    {
        int y;
        unsigned rgb;
    };
    auto check = [&](std::initializer_list<Row> rows) {
        const QImage image = Grab(&button);
        for (const Row& r : rows)
            EXPECT_TRUE(PixelIs(image, { 10, r.y }, QColor(QRgb(r.rgb)), 1)) << "row " << r.y;
        // Handed back so that the caller can look at pixels outside column 10.
        return image;
    };
    const QImage off
        = check({ { 0, 0xFFFFFF }, { 10, 0xF2F2F2 }, { 11, 0xE7E7E7 }, { 22, 0xF4F4F4 }, { 23, 0xA6A6A6 } });
    EXPECT_TRUE(PixelIs(off, { 79, 5 }, QColor(0xA6A6A6)));
    button.Value(true);
    check({ { 0, 0x7CA2E2 }, { 11, 0x3071DC }, { 23, 0x1D4592 } });
    // Switched off before the press, because the pressed rows are the off rows darkened to about
    // 0.85: 255 becomes 217 and 166 becomes 142.
    button.Value(false);
    Enter(&button);
    Press(&button, 10, 10);
    check({ { 0, 0xD9D9D9 }, { 23, 0x8E8E8E } });
}

TEST_F(BevelTest, ActionOnlyWhenThePointerIsStillOverItAtTheRelease)
{
    CustomBevelButtonVBK button;
    button.resize(80, 24);
    QSignalSpy action(&button, &CustomBevelButtonVBK::Action);
    // Setting the value from code raises no Action; only the pointer does in this test.
    button.Value(true);
    EXPECT_EQ(action.count(), 0);
    Enter(&button);
    Press(&button, 10, 10);
    // Leaving during the press ends being over the button, and the release alone does not restore
    // it. That is why a second Enter comes before the click that counts.
    Drag(&button, 200, 10);
    Release(&button, 10, 10); // the release point itself is not looked at
    EXPECT_EQ(action.count(), 0);
    Enter(&button);
    Press(&button, 10, 10);
    Release(&button, 10, 10);
    EXPECT_EQ(action.count(), 1);
    // A click only reports: the value set to true above is not toggled by it.
    EXPECT_TRUE(button.Value()) << "the owner decides the value";
}

using TexturedTest = ControlFixture;

// In these cases the kept height is the largest of 18, 19 and 23 that does not exceed the first
// height: 30 gives 23, 22 and 20 give 19, 18 stays.
TEST_F(TexturedTest, SizeIsChosenOnceFromTheFirstHeight)
{
    struct Case
    {
        int placed, kept;
    };
    for (const Case& c : { Case { 30, 23 }, Case { 22, 19 }, Case { 18, 18 }, Case { 20, 19 } }) {
        TexturedButtonVBK button;
        button.resize(100, c.placed);
        Grab(&button);
        // Waited for rather than read at once, so the button may correct its height after the grab
        // has returned.
        EXPECT_TRUE(GuiTestKit::WaitFor([&] { return button.height() == c.kept; })) << c.placed;
        // A later height of 40 has room for 23, yet the buttons that began with 19 or 18 must
        // return to those.
        button.resize(100, 40);
        Grab(&button);
        EXPECT_TRUE(GuiTestKit::WaitFor([&] { return button.height() == c.kept; })) << c.placed << " then 40";
    }
}

TEST_F(TexturedTest, DarkBodyRows)
{
    TexturedButtonVBK button;
    button.resize(100, 19);
    button.DarkButton(true);
    struct Row
    {
        int y;
        unsigned rgb;
    };
    const QImage image = Grab(&button);
    for (const Row& r : { Row { 1, 0x626262 }, Row { 2, 0x444444 }, Row { 9, 0x222222 }, Row { 15, 0x2A2A2A },
             Row { 16, 0x2F2F2F }, Row { 17, 0x000000 } })
        EXPECT_TRUE(PixelIs(image, { 50, r.y }, QColor(QRgb(r.rgb)), 1)) << "row " << r.y;
    // Shows the pressed look without a pointer. The top rows turn round: row 1 was lighter than
    // row 2 and is now the darker one.
    button.DrawPressed(true);
    const QImage pressed = Grab(&button);
    EXPECT_TRUE(PixelIs(pressed, { 50, 1 }, QColor(0x131313)));
    EXPECT_TRUE(PixelIs(pressed, { 50, 2 }, QColor(0x161616)));
}

TEST_F(TexturedTest, KeysPushAndACaptionThatDoesNotFitIsShortened)
{
    TexturedButtonVBK button;
    button.resize(60, 19);
    QSignalSpy action(&button, &TexturedButtonVBK::Action);
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A })
        QTest::keyClick(&button, key);
    // Four keys are clicked and three count: Return, Enter and Space push, A does not. Each click
    // is a press and a release but gives one Action, with 0, 0 as its position.
    ASSERT_EQ(action.count(), 3);
    EXPECT_EQ(action[0], QVariantList({ 0, 0 }));

    // Dark look, enabled: caption pixels in &hE5E5E5 on the black body stay within x 8 .. W - 8 even for a long
    // caption.
    button.DarkButton(true);
    button.Caption("A caption far too long for this button");
    const QImage image = Grab(&button);
    // Start values no pixel can have. If no caption pixel is found, rightmost stays -1 and the
    // assertion below stops the test before the margins are judged.
    int leftmost = 1000, rightmost = -1;
    for (int x = 0; x < 60; ++x)
        for (int y = 4; y < 15; ++y)
            if (GuiTestKit::ColorDistance(GuiTestKit::PixelAt(image, { x, y }), QColor(0xE5E5E5)) < 40) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    ASSERT_GE(rightmost, 0) << "the caption is drawn";
    EXPECT_GE(leftmost, 8);
    // 60 - 8 = 52.
    EXPECT_LE(rightmost, 52);

    // At a width of 16 the two margins of 8 leave 0 pixels, so not even one letter may be drawn.
    TexturedButtonVBK narrow;
    narrow.resize(16, 19);
    narrow.DarkButton(true);
    narrow.Caption("W");
    const QImage none = Grab(&narrow);
    for (int x = 0; x < 16; ++x)
        EXPECT_GT(GuiTestKit::ColorDistance(GuiTestKit::PixelAt(none, { x, 9 }), QColor(0xE5E5E5)), 40);
}

} // namespace
