#include "ControlFixture.h"

#include "graphics/AppPictures.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/CanvasVBK.h"
#include "ui/controls/PopupMenuVBK.h"

#include <cmath>

namespace {

// The drawn controls' picture pairs at the device pixel ratio the test runs at: 1 and 2 in the window tests' two runs,
// 1.25, 1.5 and 1.75 in the runs labelled "fractional".
using PicturePairsAtEveryScale = ControlFixture;

// A backdrop whose corner falls between device pixels (11 points from the window's edge) is drawn from the 2x member
// above 1x, in whole device pixels from the pixel nearest its corner: no pixel blends it with the ground. A pop-up
// menu row's icon comes from the same member.
TEST_F(PicturePairsAtEveryScale, The2xMemberIsDrawnAboveOneDevicePixelToAPointOnTheDevicePixels)
{
    const Color red(0xFF0000), blue(0x0000FF), ground(0x00FF00);
    SolidPicture("picDial", { 10, 10 }, red, blue);
    QWidget window;
    window.resize(40, 40);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, ground.ToQColor());
    window.setPalette(palette);
    auto* canvas = new CanvasVBK(&window);
    canvas->setGeometry(6, 6, 21, 21); // the backdrop at 5, 5 in it
    QObject::connect(canvas, &CanvasVBK::Paint, [](Graphics&) {});
    canvas->BackdropVBK(std::make_shared<PictureVBK>(picDial(), picDial2x()));
    GuiTestKit::ShowAndWait(&window);

    const qreal ratio = window.devicePixelRatioF();
    const QImage image = GuiTestKit::Grab(&window);
    const QRgb drawn = ForScale(red, blue).ToQColor().rgb();
    QRect covered;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            if (pixel == drawn)
                covered |= QRect(x, y, 1, 1);
            else
                ASSERT_EQ(QColor(pixel), ground.ToQColor()) << "device pixel " << x << "," << y << " at " << ratio;
        }
    // The points 11 to 21, each edge at the device pixel nearest it.
    EXPECT_LE(std::abs(covered.left() - 11 * ratio), 0.5) << "at " << ratio;
    EXPECT_LE(std::abs(covered.top() - 11 * ratio), 0.5) << "at " << ratio;
    EXPECT_LE(std::abs(covered.right() + 1 - 21 * ratio), 0.5) << "at " << ratio;
    EXPECT_LE(std::abs(covered.bottom() + 1 - 21 * ratio), 0.5) << "at " << ratio;

    PopupMenuVBK menu;
    GuiTestKit::ShowAndWait(&menu);
    const PictureVBK icon(picDial(), picDial2x());
    menu.AddRowWithTagVBK("Row", 0, &icon, false);
    const QImage shown = menu.itemIcon(0).pixmap(QSize(10, 10), ratio).toImage();
    EXPECT_LT(std::abs(shown.width() - 10 * ratio), 1) << "at " << ratio;
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), ForScale(red, blue).ToQColor())
        << "at " << ratio;
}

} // namespace
