/*
 * Tests the canvas that the pointer-driven controls build on: what it tells its owner about the
 * pointer, how it places a backdrop picture, and how it turns keys into strings. Pointer events
 * change the flags MouseIsWithin and MouseIsDown first and raise signals afterwards, so a handler
 * can read the flags as already true for the event it hears. A crossing of the edge during a drag
 * is reported ahead of the drag itself.
 */
#include "ControlFixture.h"

#include "graphics/AppPictures.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/CanvasVBK.h"

#include <QSignalSpy>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

using CanvasTest = ControlFixture;

// On a canvas of 20 by 10 the last point within is (19, 9). This is narrower than the rectangle
// for a button's Action, which still takes in the width and height themselves.
TEST_F(CanvasTest, ContainmentIsZeroToSizeMinusOne)
{
    CanvasVBK canvas;
    canvas.resize(20, 10);
    struct Case
    {
        int x, y;
        bool within;
    };
    for (const Case& c : { Case { 0, 0, true }, Case { 19, 9, true }, Case { 20, 5, false }, Case { 5, 10, false },
             Case { -1, 5, false }, Case { 5, -1, false } }) {
        Drag(&canvas, c.x, c.y); // no press held: a plain move
        EXPECT_EQ(canvas.MouseIsWithin, c.within) << c.x << "," << c.y;
    }
}

// The press at 5 sets both flags without a MouseEnter. Dragging to 30 leaves the 20 wide canvas,
// to 6 comes back, to 40 leaves again, each time with the crossing before the drag. The release
// outside still arrives, with down already 0.
TEST_F(CanvasTest, FlagsAreUpdatedBeforeTheOwnerHearsAndARefusedPressStillGetsDragAndRelease)
{
    CanvasVBK canvas;
    canvas.resize(20, 10);
    QStringList seen;
    QObject::connect(&canvas, &CanvasVBK::MouseDown,
        [&](int, int) { seen << QString("down within=%1 down=%2").arg(canvas.MouseIsWithin).arg(canvas.MouseIsDown); });
    QObject::connect(&canvas, &CanvasVBK::MouseDrag,
        [&](int x, int) { seen << QString("drag %1 within=%2").arg(x).arg(canvas.MouseIsWithin); });
    QObject::connect(&canvas, &CanvasVBK::MouseExit, [&] { seen << "exit"; });
    QObject::connect(&canvas, &CanvasVBK::MouseEnter, [&] { seen << "enter"; });
    QObject::connect(&canvas, &CanvasVBK::MouseUp, [&](int x, int) {
        seen << QString("up %1 within=%2 down=%3").arg(x).arg(canvas.MouseIsWithin).arg(canvas.MouseIsDown);
    });
    Press(&canvas, 5, 5);
    Drag(&canvas, 30, 5);
    Drag(&canvas, 6, 5);
    Drag(&canvas, 40, 5);
    Release(&canvas, 40, 5);
    Leave(&canvas); // the window system's leave after a release outside is not a second exit
    EXPECT_EQ(seen,
        QStringList({ "down within=1 down=1", "exit", "drag 30 within=0", "enter", "drag 6 within=1", "exit",
            "drag 40 within=0", "up 40 within=0 down=0" }));
}

TEST_F(CanvasTest, BackdropIsCentredByTruncationAndDrawnFromTheMemberOfTheScale)
{
    const Color red(0xFF0000), blue(0x0000FF), ground(0x00FF00);
    SolidPicture("picDial", { 39, 10 }, red, blue);
    CanvasVBK canvas;
    canvas.resize(36, 12);
    // This handler draws nothing, so each pixel read below is either backdrop or background.
    QObject::connect(&canvas, &CanvasVBK::Paint, [](Graphics&) {});
    // Fills the canvas with the palette's Window colour, so green shows wherever the picture does
    // not reach.
    canvas.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, ground.ToQColor());
    canvas.setPalette(palette);
    // (36 - 39) / 2 = -1.5 is cut to -1, so the picture spans columns -1 to 37 and covers the full
    // width. (12 - 10) / 2 = 1 puts it on rows 1 to 10, leaving rows 0 and 11 green.
    canvas.BackdropVBK(std::make_shared<PictureVBK>(picDial(), picDial2x()));
    const QImage image = Grab(&canvas);
    const QColor drawn = ForScale(red, blue).ToQColor();
    // 39 in 36: x = -1 (the extra pixel clipped on the right); 10 in 12: y = 1.
    EXPECT_TRUE(PixelIs(image, { 0, 1 }, drawn));
    EXPECT_TRUE(PixelIs(image, { 35, 10 }, drawn));
    EXPECT_TRUE(PixelIs(image, { 10, 0 }, ground.ToQColor()));
    EXPECT_TRUE(PixelIs(image, { 10, 11 }, ground.ToQColor()));

    // Null takes the backdrop away: a point it covered shows the background again.
    canvas.BackdropVBK(nullptr);
    EXPECT_TRUE(PixelIs(Grab(&canvas), { 10, 5 }, ground.ToQColor()));
}

// Enter and Return are kept apart, as 3 and 13, and the arrows run from 28 to 31 in the order
// left, right, up, down.
TEST_F(CanvasTest, KeysMapToTheFrameworkStrings)
{
    struct Case
    {
        Qt::Key key;
        int code;
    };
    for (const Case& c : { Case { Qt::Key_Enter, 3 }, Case { Qt::Key_Return, 13 }, Case { Qt::Key_Space, 32 },
             Case { Qt::Key_Left, 28 }, Case { Qt::Key_Right, 29 }, Case { Qt::Key_Up, 30 }, Case { Qt::Key_Down, 31 },
             Case { Qt::Key_Backspace, 8 }, Case { Qt::Key_Tab, 9 } }) {
        // Made without a text, so the string has to come from the key code alone.
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(CanvasVBK::KeyString(&event), QString(QChar(c.code))) << c.code;
    }
}

} // namespace
