/*
 * Checks the picture operations on small generated pictures, comparing pixels, sizes or whole
 * images with values worked out by hand or read from the source. The scaling, trimming, colour and
 * flattening functions hand back a new picture, while AutoLevelMBS and the mirror functions change
 * the one they are given. In a mask, 0 lets the picture show and 255 lets the background show, and
 * many checks turn on whether a result carries a mask at all. The last test flips a process-wide
 * switch for wide vectors and has to leave it on.
 */
#include "platform/PictureOps.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"
#include "platform/SymmetricRows.h"

#include <gtest/gtest.h>

using namespace PictureOps;
using namespace PictureFixtures;

namespace {

QRgb at(const PictureRef& p, int x, int y)
{
    return p->Image().pixel(x, y);
}

} // namespace

TEST(PictureOpsResize, EveryFilterGivesExactlyTheRequestedSize)
{
    struct Case
    {
        int sw, sh, w, h;
    };
    // The sizes cover shrinking, enlarging, changes of a single pixel and resizing along one axis.
    // 1 x 1 to 7 x 5 gives a filter just one source pixel to read, and 3 x 1000 to 1 x 10 shrinks
    // the two axes by very different ratios.
    const Case cases[] = { { 100, 40, 50, 20 }, { 3, 1000, 1, 10 }, { 1, 1, 7, 5 }, { 7, 10, 60, 87 },
        { 640, 480, 641, 479 }, { 5, 5, 5, 9 }, { 9, 5, 5, 5 } };
    for (Resample f : { Resample::Nearest, Resample::Bilinear, Resample::Lanczos3 })
        for (const Case& c : cases) {
            const QImage out = ResizeImage(Pattern(c.sw, c.sh)->Image(), c.w, c.h, f);
            EXPECT_EQ(out.size(), QSize(c.w, c.h)) << int(f) << " " << c.sw << "x" << c.sh;
            EXPECT_EQ(out.format(), QImage::Format_RGB32);
        }
}

TEST(PictureOpsResize, FlatAreasStayExactlyFlatAndOpaque)
{
    // Weights that do not sum to one, or a lost alpha byte, would show on a flat picture.
    const PictureRef flat = Solid(37, 23, qRgb(201, 3, 128));
    // The size 37 x 5 keeps the width and shrinks the height alone, so the two directions are not
    // tested just as a pair.
    for (Resample f : { Resample::Bilinear, Resample::Lanczos3 })
        for (QSize size : { QSize(10, 7), QSize(80, 50), QSize(37, 5) }) {
            const QImage out = ResizeImage(flat->Image(), size.width(), size.height(), f);
            QImage expected(size, QImage::Format_RGB32);
            expected.fill(qRgb(201, 3, 128));
            // Difference compares raw bytes with zero tolerance, so being off by one in a channel
            // or in the alpha byte already fails.
            EXPECT_EQ(Difference(out, expected), QString()) << int(f);
        }
}

TEST(PictureOpsResize, SmoothFiltersAverageFineDetailAndNearestKeepsSourceColours)
{
    // Going from 64 to 16 turns about 4 x 4 source pixels into one. Half of them are white, so a
    // true average lies near 255 / 2 = 127.5.
    const PictureRef checker
        = Make(64, 64, [](int x, int y) { return (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
    for (Resample f : { Resample::Bilinear, Resample::Lanczos3 }) {
        const QImage out = ResizeImage(checker->Image(), 16, 16, f);
        for (int y = 2; y < 14; ++y)
            EXPECT_NEAR(qRed(out.pixel(8, y)), 128, 3) << int(f); // no aliasing into black or white
    }
    // Nearest copies one source pixel instead of averaging, so a grey here would mean that pixels
    // were blended.
    const QImage nearest = ResizeImage(checker->Image(), 16, 16, Resample::Nearest);
    for (int y = 0; y < 16; ++y)
        EXPECT_TRUE(qRed(nearest.pixel(3, y)) == 0 || qRed(nearest.pixel(3, y)) == 255);
}

TEST(PictureOpsResize, ScalesTheMaskWithTheColour)
{
    // The colour and mask edge at source column 10 lands on output column 20. Columns 2 and 37 are
    // far enough from it that smoothing cannot mix the two halves, so exact values can be
    // expected.
    const PictureRef src = Make(
        20, 10, [](int x, int) { return x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); },
        [](int x, int) { return x < 10 ? 0 : 255; });
    for (bool smooth : { false, true }) {
        const PictureRef out = ScaleImageAndMaskMBS(*src, 40, 5, smooth);
        ASSERT_TRUE(out->HasMask());
        EXPECT_EQ(out->Mask().size(), QSize(40, 5));
        EXPECT_EQ(MaskAt(*out, 2, 2), 0);
        EXPECT_EQ(MaskAt(*out, 37, 2), 255);
        EXPECT_EQ(at(out, 2, 2), qRgb(255, 0, 0));
    }
    EXPECT_FALSE(ScaleImageAndMaskMBS(*Pattern(4, 4), 2, 2, true)->HasMask());
}

TEST(PictureOpsBudget, ResultsOverTheBudgetRaiseOutOfMemory)
{
    const PictureRef src = Pattern(4, 4);
    // This is just 140,000 pixels, so the refusal has to come from the length of a side and not
    // from the area.
    EXPECT_THROW(ScaleImageAndMaskMBS(*src, 70000, 2, false), OutOfMemoryException);
    EXPECT_THROW(ScaleImageAndMaskMBS(*src, 20000, 20000, true), OutOfMemoryException); // 400 million pixels
    // 65535 x 65535 is 4,294,836,225, which wraps to -131071 in a signed 32-bit int. An area
    // computed in int would therefore look small and pass the budget.
    EXPECT_THROW(ScaleImageAndMaskMBS(*src, 65535, 65535, true), OutOfMemoryException);
    EXPECT_THROW(NewImage(0, 5, QImage::Format_RGB32), OutOfMemoryException);
}

TEST(PictureOpsTrim, ClipsToThePictureKeepsTheMaskAndGivesNilOutside)
{
    const PictureRef src = Pattern(10, 8, true);
    // The width of 100 is cut to 10 - 6 = 4, and rows 2 to 4 are kept. Pixel (3, 2) of the part is
    // thus (9, 4) of the source.
    const PictureRef part = TrimWithMaskMBS(*src, 6, 2, 100, 3);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Image().size(), QSize(4, 3));
    EXPECT_EQ(at(part, 0, 0), at(src, 6, 2));
    EXPECT_EQ(MaskAt(*part, 3, 2), MaskAt(*src, 9, 4));
    // Column 10 is the first one past the right edge, so nothing is left. An empty overlap gives
    // nil, not a picture without pixels.
    EXPECT_FALSE(TrimWithMaskMBS(*src, 10, 0, 5, 5));
    EXPECT_FALSE(TrimWithMaskMBS(*src, 0, 0, 0, 8));
    EXPECT_FALSE(TrimWithMaskMBS(*Pattern(10, 8), 2, 2, 3, 3)->HasMask());
}

TEST(PictureOpsColour, EachOperationOnOnePixel)
{
    // (200, 100, 50) has the Rec. 601 luma 124.
    const PictureRef src = Solid(3, 2, qRgb(200, 100, 50));
    struct Case
    {
        const char* name;
        PictureRef out;
        QRgb expected;
    };
    // Contrast scales the distance from 128 by 1 + c: at +1, 100 becomes 128 - 56 = 72, while 200
    // becomes 272 and is clamped to 255. Saturation scales the distance from the luma by 1 + s /
    // 255: at 127 the factor is about 1.498, so 200 becomes 124 + 76 * 1.498 = 238. Sepia adds its
    // three offsets to the luma, giving 134, 124 and -6, which is clamped to 0.
    const Case cases[] = {
        { "invert", InvertMBS(*src), qRgb(55, 155, 205) },
        { "absolute", ChangeBrightnessAbsoluteMBS(*src, 10, -120, 300), qRgb(210, 0, 255) },
        { "linear", ChangeBrightnessLinearMBS(*src, 150), qRgb(255, 250, 200) },
        { "contrast +1", ChangeContrastMBS(*src, 1.0), qRgb(255, 72, 0) },
        { "contrast -1", ChangeContrastMBS(*src, -1.0), qRgb(128, 128, 128) },
        { "contrast 0", ChangeContrastMBS(*src, 0.0), qRgb(200, 100, 50) },
        { "desaturate", ChangeSaturationMBS(*src, -255), qRgb(124, 124, 124) },
        { "saturation 0", ChangeSaturationMBS(*src, 0), qRgb(200, 100, 50) },
        { "saturate", ChangeSaturationMBS(*src, 127), qRgb(238, 88, 13) },
        { "sepia", SepiaMBS(*src, 10, 0, -130), qRgb(134, 124, 0) },
        { "colourise grey", ColorizeMBS(*src, 0.3, 0.0, 0.5), qRgb(124, 124, 124) },
        { "colourise dark", ColorizeMBS(*src, 0.3, 0.5, 0.0), qRgb(0, 0, 0) },
    };
    for (const Case& c : cases) {
        // The last pixel of the last row is read, so a loop that stops one short is noticed.
        EXPECT_EQ(at(c.out, 2, 1), c.expected) << c.name << " gave " << std::hex << at(c.out, 2, 1);
        EXPECT_EQ(c.out->Image().pixel(0, 0) >> 24, 0xFFu) << c.name;
    }
    EXPECT_EQ(at(src, 0, 0), qRgb(200, 100, 50)); // the source is left alone
}

TEST(PictureOpsColour, ColouriseTakesTheHue)
{
    // A hue of 0.5 is half the colour circle, 180 degrees, where green and blue are equal and red
    // is lowest.
    const PictureRef out = ColorizeMBS(*Solid(2, 2, qRgb(128, 128, 128)), 0.5, 0.5, 0.5); // cyan
    const QColor c = QColor::fromRgb(out->Image().pixel(1, 1));
    EXPECT_NEAR(c.hslHueF(), 0.5, 0.01);
    EXPECT_LT(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
}

TEST(PictureOpsColour, ResultsCarryNoMaskAndLeaveTheSourceMask)
{
    const PictureRef src = Pattern(5, 5, true);
    // A deep copy, so that a change made to the source mask in place could not show up in both.
    const QImage maskBefore = src->Mask().copy();
    for (const PictureRef& out : { InvertMBS(*src), ChangeContrastMBS(*src, 0.5), SepiaMBS(*src, 1, 2, 3),
             ColorizeMBS(*src, 0.1, 0.5, 0.5), ChangeSaturationMBS(*src, 50) })
        EXPECT_FALSE(out->HasMask());
    EXPECT_EQ(Difference(src->Mask(), maskBefore), QString());
}

TEST(PictureOpsLevels, AutoLevelStretchesEachChannelInPlace)
{
    // Red runs from 50 to 149 and blue from 10 to 208, and both must end up as 0 to 255. The mask
    // holds the column number, which shows that levelling leaves it alone.
    PictureRef pic = Make(
        100, 10, [](int x, int) { return qRgb(50 + x, 100, 10 + x * 2); }, [](int x, int) { return x; });
    ASSERT_TRUE(AutoLevelMBS(*pic));
    EXPECT_EQ(qRed(pic->Image().pixel(0, 0)), 0);
    EXPECT_EQ(qRed(pic->Image().pixel(99, 0)), 255);
    EXPECT_EQ(qGreen(pic->Image().pixel(50, 0)), 100); // a flat channel has no range to stretch
    EXPECT_EQ(qBlue(pic->Image().pixel(99, 5)), 255);
    EXPECT_EQ(MaskAt(*pic, 42, 3), 42);
}

TEST(PictureOpsMirror, MirrorsColourAndGreyPlanesOfOddSizes)
{
    PictureRef pic = Pattern(5, 3, true);
    const PictureRef before = pic->Clone();
    HMirrorPictureMBS(*pic);
    // HMirrorPictureMBS turns the colour alone, so the mask is mirrored separately. If both turned
    // the mask, the two flips would cancel out.
    MirrorImage(pic->MaskCreate(), true);
    VMirrorPictureMBS(*pic);
    MirrorImage(pic->MaskCreate(), false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Both flips together send (x, y) to (4 - x, 2 - y). With odd sizes the middle pixel
            // (2, 1) stays where it is.
            EXPECT_EQ(at(pic, x, y), at(before, 4 - x, 2 - y));
            EXPECT_EQ(MaskAt(*pic, x, y), MaskAt(*before, 4 - x, 2 - y));
        }
}

TEST(PictureOpsMask, CopiesOfTheMask)
{
    const PictureRef masked = Pattern(4, 3, true);
    const PictureRef grey = CopyMaskMBS(*masked);
    ASSERT_TRUE(grey);
    EXPECT_EQ(at(grey, 3, 2), qRgb(MaskAt(*masked, 3, 2), MaskAt(*masked, 3, 2), MaskAt(*masked, 3, 2)));
    EXPECT_FALSE(CopyMaskMBS(*Pattern(4, 3)));
    // Without a mask the picture is fully opaque, which as a mask is 0 throughout, hence black
    // instead of nil.
    const PictureRef black = CopyMaskOrOpaque(*Pattern(4, 3));
    EXPECT_EQ(at(black, 1, 1), qRgb(0, 0, 0));
    EXPECT_FALSE(black->HasMask());
    const PictureRef colour = CopyPictureWithoutMaskMBS(*masked);
    EXPECT_FALSE(colour->HasMask());
    EXPECT_EQ(Difference(colour->Image(), masked->Image()), QString());
}

TEST(PictureOpsFlatten, ComposesOverTheBackgroundByTheMaskAndEndsOpaque)
{
    // The mask value 51 is 51 / 255 = 0.2 of background: 200 * 0.8 = 160, 250 * 0.2 = 50 and 100 *
    // 0.8 = 80.
    const PictureRef src = Make(
        3, 1, [](int, int) { return qRgb(200, 0, 100); }, [](int x, int) { return x == 0 ? 0 : (x == 1 ? 255 : 51); });
    const PictureRef flat = FlattenOnto(*src, Color::RGB(0, 250, 0));
    EXPECT_EQ(at(flat, 0, 0), qRgb(200, 0, 100));
    EXPECT_EQ(at(flat, 1, 0), qRgb(0, 250, 0));
    EXPECT_EQ(at(flat, 2, 0), qRgb(160, 50, 80)); // 20 % background
    EXPECT_FALSE(flat->HasMask()); // an opaque result carries no mask
    const PictureRef source = Pattern(6, 4);
    const PictureRef plain = FlattenOnto(*source, Color::RGB(1, 2, 3));
    EXPECT_EQ(Difference(plain->Image(), Pattern(6, 4)->Image()), QString());
    EXPECT_FALSE(plain->HasMask());
    // The result shares the colour of a picture without a mask; changing one leaves the other alone.
    HMirrorPictureMBS(*plain);
    EXPECT_EQ(Difference(source->Image(), Pattern(6, 4)->Image()), QString());
}

// The wide loops give the narrow loops' picture to the bit: shrunk, enlarged, with pixels at the right edge that read
// fewer taps, and rows too short for a single pair.
TEST(PictureOpsResize, WideAndNarrowVectorsGiveTheSamePicture)
{
    struct Case
    {
        int sw, sh, w, h;
    };
    const Case cases[] = { { 301, 203, 150, 101 }, { 300, 200, 100, 190 }, { 30, 20, 71, 53 }, { 5, 40, 3, 17 },
        { 2, 9, 1, 3 }, { 1000, 12, 37, 12 } };
    // Neighbouring pixels differ strongly, so a tap read from the wrong place or rounded
    // differently changes the result. At 1000 x 203 it is big enough to cut out the source of each
    // case.
    const PictureRef noise = Make(1000, 203, [](int x, int y) {
        const quint32 v = quint32(x * 2654435761u) ^ quint32(y * 40503u);
        return QRgb(0xFF000000u | (v >> 8));
    });
    for (Resample f : { Resample::Bilinear, Resample::Lanczos3 })
        for (const Case& c : cases) {
            const QImage source = noise->Image().copy(0, 0, c.sw, c.sh);
            // The switch outlives the call, so the narrow picture is made first and wide vectors
            // are turned on again before the second resize. That order also leaves them on for
            // later tests.
            SymmetricRows::AllowWideVectors(false);
            const QImage narrow = ResizeImage(source, c.w, c.h, f);
            SymmetricRows::AllowWideVectors(true);
            EXPECT_EQ(Difference(ResizeImage(source, c.w, c.h, f), narrow), QString())
                << int(f) << " " << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h;
        }
}
