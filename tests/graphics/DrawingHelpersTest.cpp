/*
 * Draws into small images in memory and reads single pixels back. The canvases start out in the
 * colour 1, 2, 3, and a pixel that still has it counts as untouched, which is how the tests find
 * the edges of what was drawn. Gradients, glass and picture pairs are checked at chosen pixels,
 * while drawing at fractional device ratios is compared with a reference image. The last test
 * works on pictures alone, without a canvas.
 */
#include "graphics/ExtensionGraphics.h"
#include "graphics/PictureVBK.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace ExtensionGraphics;
using namespace PictureFixtures;

namespace {

const Color kBlack = Color::RGB(0, 0, 0), kWhite = Color::RGB(255, 255, 255), kMarker = Color::RGB(1, 2, 3);

// The format has no alpha channel, so pixels read back opaque and can be compared with qRgb values
// directly.
QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    return image;
}

int red(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

} // namespace

TEST(DrawingHelpers, GradientRowsBlendAndTruncate)
{
    QImage image = canvas(20, 30);
    Graphics g(image);
    // Ten rows are painted, 5 to 14, in nine steps, so the last row reaches the end colour
    // exactly. Column 19 is checked to show that the rows run to the canvas's right edge.
    PaintGradientVBK(g, 0, 9, 5, kBlack, kWhite, 0, -1, false);
    EXPECT_EQ(image.pixel(0, 4), qRgb(1, 2, 3));
    EXPECT_EQ(red(image, 0, 5), 0);
    EXPECT_EQ(red(image, 19, 10), 141); // 5 / 9 x 255 = 141.67
    EXPECT_EQ(red(image, 19, 14), 255);
    EXPECT_EQ(image.pixel(0, 15), qRgb(1, 2, 3));
    EXPECT_EQ(g.state.ForeColor, kWhite); // the colour of the last line stays set

    QImage rows = canvas(6, 6);
    Graphics h(rows);
    PaintGradientNewVBK(h, false, 0, 1, 3, 4, kBlack, kWhite, 0);
    // Here the step is divided by the number of rows, 4, and not by one less: 255 x 1/4 = 63.75,
    // 127.5 and 191.25, each cut to a whole number.
    const int expected[] = { 0, 63, 127, 191 }; // white is never reached
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(red(rows, 2, 1 + i), expected[i]) << i;
    EXPECT_EQ(rows.pixel(3, 2), qRgb(1, 2, 3)); // left + width - 1 is the last column
}

TEST(DrawingHelpers, GlassPaintsTwoBandsAndNothingOutside)
{
    QImage image = canvas(10, 26);
    Graphics g(image);
    const Color c1 = Color::RGB(10, 10, 10), c3 = Color::RGB(200, 0, 0);
    // The 20 rows from 2 split into two bands of ten: rows 2 to 11 begin with the first colour and
    // rows 12 to 21 with the third. Row 22 is the first one outside.
    PaintGlassVBK(g, 0, 2, -1, 20, c1, kWhite, c3, kBlack);
    EXPECT_EQ(image.pixel(5, 1), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(5, 2), qRgb(10, 10, 10));
    EXPECT_EQ(image.pixel(5, 12), qRgb(200, 0, 0));
    EXPECT_NE(image.pixel(5, 21), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(5, 22), qRgb(1, 2, 3));

    // An odd height gives the lower band the extra row, so the glass still covers the whole rectangle.
    QImage odd = canvas(10, 26);
    Graphics oddG(odd);
    PaintGlassVBK(oddG, 0, 0, -1, 23, c1, kWhite, c3, kBlack);
    // Of 23 rows the upper band takes 11, rows 0 to 10, so the lower one begins at row 11 and ends
    // at row 22.
    EXPECT_EQ(odd.pixel(5, 11), qRgb(200, 0, 0));
    EXPECT_NE(odd.pixel(5, 22), qRgb(1, 2, 3));
    EXPECT_EQ(odd.pixel(5, 23), qRgb(1, 2, 3));
}

TEST(DrawingHelpers, VerticalGradientBlendsHueStraight)
{
    QImage image = canvas(12, 10);
    Graphics g(image);
    // Hue 0 (red) to hue 2/3 (blue): the middle column is hue 1/3 (green), not through magenta.
    PaintGradientNewVBK(g, true, 0, 0, 10, 5, Color::RGB(255, 0, 0), Color::RGB(0, 0, 255), 0);
    // Column 5 of 10 is halfway, and half of 2/3 is 1/3. The tolerance covers the rounding of the
    // colour to whole channel values.
    const QColor middle = QColor::fromRgb(image.pixel(5, 2));
    EXPECT_NEAR(middle.hsvHueF(), 1.0 / 3, 0.01);
    EXPECT_EQ(image.pixel(11, 2), qRgb(1, 2, 3));
}

TEST(DrawingHelpers, DrawPictureTakesTheMemberOfTheScale)
{
    const PictureVBK onlyOne(Solid(4, 4, qRgb(0, 0, 0)), nullptr);
    PictureVBK noTwo = onlyOne;
    // Cleared by hand after construction, so that the 2x member is certain to be nil. Asking for
    // scale 2 must then draw nothing, not fall back on the 1x picture.
    noTwo.Pic2x = nullptr;
    QImage image = canvas(10, 10);
    Graphics g(image);
    DrawPictureVBK(g, &noTwo, 0, 0, 2);
    EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
    DrawPictureVBK(g, &noTwo, 0, 0, 1);
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(1, 2, 3));

    const PictureVBK pair(Solid(3, 3, qRgb(255, 0, 0)), Solid(6, 6, qRgb(0, 0, 255)));
    QImage retina = canvas(10, 10);
    Graphics r(retina);
    DrawPictureVBK(r, &pair, 2, 2, 2);
    EXPECT_EQ(retina.pixel(4, 4), qRgb(0, 0, 255)); // the 2x member at the 1x size
    EXPECT_EQ(retina.pixel(5, 5), qRgb(1, 2, 3));
}

// On a device whose points are not a whole number of pixels a picture is drawn from the device pixel nearest its
// corner, in whole device pixels: a picture given in points is the picture scaled smoothly to that many device
// pixels, never resampled half a pixel off, and a picture of the device size is copied pixel for pixel. At 1x and 2x
// the corner lies on a pixel already.
TEST(DrawingHelpers, PicturesLieOnTheDevicePixelsAtEveryRatio)
{
    // Red counts the columns, green the rows, and blue alternates between 0 and 250. A shift by
    // one pixel changes blue by 250, and sampling between two pixels gives a blue near the middle,
    // so both stand out clearly.
    QImage coded(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            coded.setPixel(x, y, qRgb(x * 10, y * 10, (x + y) % 2 ? 250 : 0));
    // Returns the largest difference in a single channel, not an average, so one wrong pixel is
    // enough to show.
    const auto largestDifference = [](const QImage& shown, QPoint at, const QImage& expected) {
        int largest = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = shown.pixel(at + QPoint(x, y)), b = expected.pixel(x, y);
                largest = std::max({ largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
            }
        return largest;
    };
    for (const double ratio : { 1.0, 1.25, 1.5, 1.75, 2.0 }) {
        QImage target = canvas(60, 60);
        // Has to be set before the painter starts, as the painter takes its scale from the image.
        // From then on the drawing is in points while pixel() still counts device pixels.
        target.setDevicePixelRatio(ratio);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&target);
            Graphics g(painter, 30, 30);
            g.DrawImage(coded, 5, 5, 10, 10);
        }
        // Grows from an empty rectangle to the bounds of the changed pixels.
        QRect drawn;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (target.pixel(x, y) != qRgb(1, 2, 3))
                    drawn |= QRect(x, y, 1, 1);
        // The points 5 to 15, each edge at the device pixel nearest it.
        EXPECT_LE(std::abs(drawn.left() - 5 * ratio), 0.5) << ratio;
        EXPECT_LE(std::abs(drawn.top() - 5 * ratio), 0.5) << ratio;
        // QRect's right and bottom are the last pixels inside, hence the + 1. At 1.25 the edges
        // 6.25 and 18.75 go to 6 and 19, so right() is 18 and the picture is 13 pixels wide.
        EXPECT_LE(std::abs(drawn.right() + 1 - 15 * ratio), 0.5) << ratio;
        EXPECT_LE(std::abs(drawn.bottom() + 1 - 15 * ratio), 0.5) << ratio;
        // The reference is the same picture scaled by Qt to the size just found; a difference of 1
        // allows for rounding.
        QImage scaled(drawn.size(), QImage::Format_RGB32);
        {
            QPainter painter(&scaled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(scaled.rect(), coded);
        }
        const int d = largestDifference(target, drawn.topLeft(), scaled);
        EXPECT_LE(d, 1) << "the picture drawn at " << ratio << " differs by " << d << " from itself scaled to "
                        << drawn.width() << " x " << drawn.height() << " pixels";

        target = canvas(60, 60);
        // The new canvas starts at ratio 1 again, so the ratio is set anew.
        target.setDevicePixelRatio(ratio);
        {
            QPainter painter(&target);
            Graphics g(painter, 30, 30);
            g.DrawImageInDevicePixels(coded, 3, 3, coded.size());
        }
        // Looks for the picture's first pixel, the only one in it with red and green both 0. If it
        // isn't found, the corner stays at -1 and the distance checks below fail.
        QPoint corner(-1, -1);
        for (int y = 0; y < 60 && corner.x() < 0; ++y)
            for (int x = 0; x < 60 && corner.x() < 0; ++x)
                if (target.pixel(x, y) == coded.pixel(0, 0))
                    corner = QPoint(x, y);
        EXPECT_LE(std::abs(corner.x() - 3 * ratio), 0.5) << ratio;
        EXPECT_LE(std::abs(corner.y() - 3 * ratio), 0.5) << ratio;
        EXPECT_EQ(largestDifference(target, corner, coded), 0) << ratio;

        // Pieces a point wide side by side (a slider's track) meet without a gap.
        target = canvas(60, 60);
        target.setDevicePixelRatio(ratio);
        {
            QPainter painter(&target);
            Graphics g(painter, 30, 30);
            for (int x = 5; x < 15; ++x)
                g.DrawImage(coded.copy(0, 0, 1, 1), x, 5, 1, 1);
        }
        // Rounded up, so that the row lies inside the pieces at each of the ratios.
        const int row = int(std::ceil(5 * ratio));
        int pieces = 0;
        for (int x = 0; x < 60; ++x)
            pieces += target.pixel(x, row) != qRgb(1, 2, 3) ? 1 : 0;
        // Halves round up: at 1.5 the ends 7.5 and 22.5 become 8 and 23, which makes 15 pixels for
        // ten pieces. The count finds paint beyond the ends; the loop below names the pixel of a
        // gap.
        const int from = int(std::floor(5 * ratio + 0.5)), to = int(std::floor(15 * ratio + 0.5));
        EXPECT_EQ(pieces, to - from) << "a gap or an overlap past the ends at " << ratio;
        for (int x = from; x < to; ++x)
            EXPECT_NE(target.pixel(x, row), qRgb(1, 2, 3)) << "a gap at device pixel " << x << " at " << ratio;
    }
}

TEST(DrawingHelpers, DisabledAndPressedLooksKeepTheMask)
{
    // The mask is 0 in column 0 and 90 in column 1, so the checks look at column 1, where a lost
    // mask value would show.
    const PictureRef source = Make(
        2, 2, [](int, int) { return qRgb(50, 100, 200); }, [](int x, int) { return x * 90; });
    struct Case
    {
        int type;
        int expectedRed;
    };
    for (const Case& c : { Case { 0, 200 }, Case { 3, 200 }, Case { 1, 255 }, Case { 2, 125 } }) {
        const PictureRef disabled = MakeDisabledVBK(source, c.type);
        EXPECT_EQ(qRed(disabled->Image().pixel(0, 0)), c.expectedRed) << c.type;
        EXPECT_EQ(MaskAt(*disabled, 1, 0), 90);
    }
    const PictureRef pressed = MakePressedVBK(source);
    // Each channel loses 64 and stops at 0: 50 becomes 0, 100 becomes 36 and 200 becomes 136.
    EXPECT_EQ(pressed->Image().pixel(1, 1), qRgb(0, 36, 136));
    EXPECT_EQ(MaskAt(*pressed, 1, 1), 90);
    EXPECT_FALSE(MakePressedVBK(Pattern(2, 2))->HasMask());
    EXPECT_THROW(MakeDisabledVBK(nullptr, 0), NilObjectException);

    const PictureVBK pair(source, nullptr);
    const PictureVBKRef pressedPair = MakePressedVBK(pair);
    // Only a 1x picture of 2 x 2 was given, so the 2x member is made at twice that size.
    EXPECT_EQ(pressedPair->Pic2x->Image().size(), QSize(4, 4));
    EXPECT_THROW(MakePressedVBK(PictureVBK(nullptr, nullptr)), NilObjectException);
}
