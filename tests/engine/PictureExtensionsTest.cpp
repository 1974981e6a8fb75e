/*
 * Pins down the picture filters in two layers. First the plain functions that turn a TWSettings
 * into numbers, rectangles and sizes are checked against tables of worked values. Then the filters
 * run on small generated pictures, where colour, mask and object identity are compared. Colour
 * filters and the crop return a picture, while mirrors and scaling work through the reference they
 * are given, so these tests also look at whether that reference still points to the same object.
 */
#include "engine/PictureExtensions.h"
#include "job/TWSettings.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace PictureExtensions;
using namespace PictureFixtures;

TEST(PictureExtensionsArguments, PercentagesBecomeTheKitArguments)
{
    // Percentages are centred on 100, the neutral value. For 150, saturation and brightness are
    // 255 x 0.5 = 127.5 and contrast is 0.5. Saturation is then cut towards zero, giving 127 and,
    // for 50, -127; rounding would break both rows, and the 101 row too (2.55 becomes 2).
    struct Case
    {
        qint32 percent;
        qint32 saturation;
        double brightness, contrast;
    };
    const Case cases[] = {
        { 150, 127, 127.5, 0.5 },
        { 50, -127, -127.5, -0.5 },
        { 100, 0, 0, 0 },
        { 0, -255, -255, -1 },
        { 200, 255, 255, 1 },
        { 101, 2, 2.55, 0.01 },
    };
    for (const Case& c : cases) {
        TWSettings s;
        s.SaturationPercentage = s.BrightnessPercentage = s.ContrastPercentage = c.percent;
        EXPECT_EQ(SaturationAmount(s), c.saturation) << c.percent;
        EXPECT_NEAR(BrightnessOffset(s), c.brightness, 1e-9) << c.percent;
        EXPECT_NEAR(ContrastAmount(s), c.contrast, 1e-12) << c.percent;
    }
    TWSettings hue;
    // Hue is a fraction of the full circle: 90 / 360 = 0.25. A whole turn stays 1.0 and is not
    // wrapped to 0.
    for (auto [degrees, amount] : { std::pair { 180, 0.5 }, { 0, 0.0 }, { 360, 1.0 }, { 90, 0.25 } }) {
        hue.HueDegreeChange = degrees;
        EXPECT_DOUBLE_EQ(HueAmount(hue), amount);
    }
}

TEST(PictureExtensionsArguments, SepiaToneScalesTheBaseColourValue)
{
    // Untouched settings must give the unscaled tone, so this also fixes the default sepia
    // percentage at 100. Each offset is a scaled base colour minus the scaled grey: 112 - 66 = 46
    // and 20 - 66 = -46.
    TWSettings s;
    EXPECT_EQ(SepiaOffsets(s), (std::array<int, 3> { 46, 0, -46 })); // 112, 66, 20 around the grey 66
    s.SepiaPercentage = 0;
    EXPECT_EQ(SepiaOffsets(s), (std::array<int, 3> { 0, 0, 0 }));
    s.SepiaPercentage = 50; // 56, 33, 10 around 33
    EXPECT_EQ(SepiaOffsets(s), (std::array<int, 3> { 23, 0, -23 }));
}

TEST(PictureExtensionsArguments, CropRectangles)
{
    struct Case
    {
        int mode, left, top, right, bottom, width, height;
        QRect expected;
    };
    // Mode 0 takes percentages and cuts each side to whole pixels before subtracting: 10 % of 1001
    // is 100, leaving 1001 - 100 - 100 = 801. Mode 1 takes pixels. Its size comes from the sides
    // as given, not from the clamped ones: INT_MIN and INT_MAX add up to -1, so the width is 101,
    // clamped to 100. Clamping the right side first would leave 0. An unknown mode gives an empty
    // rectangle.
    const Case cases[] = {
        { 0, 10, 10, 10, 10, 1001, 501, { 100, 50, 801, 401 } },
        { 0, 57, 0, 0, 0, 100, 10, { 56, 0, 44, 10 } }, // 100 x 0.57 lies just below 57
        { 1, 5, 6, 7, 8, 100, 50, { 5, 6, 88, 36 } },
        { 1, 80, 0, 80, 0, 100, 50, { 80, 0, 0, 50 } }, // negative width clamped to 0
        { 1, -20, 500, 0, 0, 100, 50, { 0, 50, 100, 0 } }, // each value clamped by itself
        { 1, INT_MIN, 0, INT_MAX, 0, 100, 50, { 0, 0, 100, 50 } },
        { 7, 10, 10, 10, 10, 100, 50, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        TWSettings s;
        s.CropMode = c.mode;
        s.CropLeft = c.left;
        s.CropTop = c.top;
        s.CropRight = c.right;
        s.CropBottom = c.bottom;
        EXPECT_EQ(CropRectangle(s, c.width, c.height), c.expected) << c.mode << " " << c.left;
    }
}

TEST(PictureExtensionsArguments, StretchTargets)
{
    struct Case
    {
        int mode;
        bool widthOn, heightOn;
        int width, height;
        QSize expected;
    };
    // An empty entry is a default QSize, which is -1 x -1 and so cannot be mistaken for a computed
    // size, whose sides are at least 1. A side that is switched off keeps the source's length
    // whatever its value says, as the 0 in the first row shows.
    const Case cases[] = {
        { 0, true, false, 50, 0, { 100, 60 } }, // width halved, height kept
        { 0, true, true, 100, 100, {} }, // nothing to do
        { 0, true, false, 100, 0, { 200, 60 } }, // one side at 100: same size
        { 0, true, true, 57, 200, { 113, 120 } }, // 200 x 0.57 lies just below 114
        { 2, false, true, 0, 33, { 200, 33 } },
        { 2, true, true, 0, -5, { 1, 1 } }, // computed sides are at least 1
        { 2, true, true, -1, -1, {} }, // -1 is "not given": no side given does nothing
        { 0, false, false, 50, 50, {} },
        { 1, true, true, 50, 50, {} }, // the fit mode is not a stretch
        { 9, true, true, 50, 50, {} },
    };
    for (const Case& c : cases) {
        TWSettings s;
        s.ScaleMode = c.mode;
        s.ScaleWidthEnabled = c.widthOn;
        s.ScaleHeightEnabled = c.heightOn;
        s.ScaleNewWidth = c.width;
        s.ScaleNewHeight = c.height;
        EXPECT_EQ(StretchTarget(s, 200, 60), c.expected) << c.mode << " " << c.width << " " << c.height;
    }
}

namespace {

struct ColourFilter
{
    const char* name;
    PictureRef (*filter)(const PictureRef&, const TWSettings&);
};

const ColourFilter kColourFilters[] = {
    { "hue", ChangeHueVBK },
    { "saturation", ChangeSaturationVBK },
    { "brightness", ChangeBrightnessVBK },
    { "contrast", ChangeContrastWithMaskVBK },
    { "sepia", ApplySepiaVBK },
    { "invert", InvertWithMaskVBK },
};

// Moves these four settings off their neutral values; otherwise the check that each filter changes
// the colours would fail for a filter that rightly did nothing.
TWSettings changingEverything()
{
    TWSettings s;
    s.HueDegreeChange = 90;
    s.SaturationPercentage = s.BrightnessPercentage = s.ContrastPercentage = 150;
    return s;
}

} // namespace

TEST(PictureExtensions, ColourFiltersKeepTheMaskExactlyAndAddNone)
{
    const TWSettings settings = changingEverything();
    const PictureRef masked = Pattern(9, 7, true);
    // A deep copy is needed here: compared with the source itself, a filter that altered its input
    // in place could go unnoticed.
    const PictureRef before = masked->Clone();
    const PictureRef plain = Pattern(9, 7);
    for (const ColourFilter& f : kColourFilters) {
        const PictureRef out = f.filter(masked, settings);
        ASSERT_NE(out, masked) << f.name;
        ASSERT_TRUE(out->HasMask()) << f.name;
        EXPECT_EQ(Difference(out->Mask(), before->Mask()), QString()) << f.name;
        EXPECT_NE(Difference(out->Image(), before->Image()), QString()) << f.name << " changed nothing";
        EXPECT_FALSE(f.filter(plain, settings)->HasMask()) << f.name;
        EXPECT_THROW(f.filter(nullptr, settings), NilObjectException) << f.name;
    }
    EXPECT_EQ(Difference(masked->Image(), before->Image()), QString()); // the source is untouched
    EXPECT_EQ(Difference(masked->Mask(), before->Mask()), QString());
}

TEST(PictureExtensions, BrightnessAndContrastUseTheirPercentages)
{
    TWSettings s;
    s.BrightnessPercentage = 150;
    s.ContrastPercentage = 0;
    // Both percentages are set at once, so each filter must ignore the other's. Brightness adds
    // 127.5: 100 becomes 228, 20 becomes 148 and 200 stops at 255. Contrast 0 is the amount -1,
    // which flattens every channel to 128.
    const PictureRef grey = Solid(2, 2, qRgb(100, 20, 200));
    EXPECT_EQ(ChangeBrightnessVBK(grey, s)->Image().pixel(1, 1), qRgb(228, 148, 255));
    EXPECT_EQ(ChangeContrastWithMaskVBK(grey, s)->Image().pixel(1, 1), qRgb(128, 128, 128));
}

TEST(PictureExtensions, CropKeepsTheMaskAndFallsBackToTheSource)
{
    TWSettings s;
    s.CropMode = 1;
    s.CropLeft = 2;
    s.CropTop = 1;
    s.CropRight = 3;
    const PictureRef source = Pattern(10, 6, true);
    const PictureRef cropped = CropVBK(source, s);
    // 10 - 2 - 3 = 5 wide and 6 - 1 = 5 high. Cropped pixels lie (2, 1) further on in the source,
    // so mask point (4, 4) comes from (6, 5).
    ASSERT_EQ(cropped->Image().size(), QSize(5, 5));
    EXPECT_EQ(cropped->Image().pixel(0, 0), source->Image().pixel(2, 1));
    EXPECT_EQ(MaskAt(*cropped, 4, 4), MaskAt(*source, 6, 5));
    s.CropLeft = 50; // nothing left: the source comes back
    EXPECT_EQ(CropVBK(source, s), source);
}

TEST(PictureExtensions, MirrorsWorkInPlaceOnColourAndMask)
{
    const TWSettings s;
    PictureRef picture = Pattern(5, 4, true);
    const PictureRef before = picture->Clone();
    const Picture* object = picture.get();
    HMirrorWithMaskVBK(picture, s);
    VMirrorWithMaskVBK(picture, s);
    EXPECT_EQ(picture.get(), object);
    // Both mirrors together turn the 5 x 4 picture by half a turn: (x, y) comes from (4 - x, 3 -
    // y).
    EXPECT_EQ(picture->Image().pixel(0, 0), before->Image().pixel(4, 3));
    EXPECT_EQ(MaskAt(*picture, 1, 0), MaskAt(*before, 3, 3));
    PictureRef plain = Pattern(3, 3);
    HMirrorWithMaskVBK(plain, s);
    EXPECT_FALSE(plain->HasMask());
}

TEST(PictureExtensions, ScaleModes)
{
    TWSettings fit;
    fit.ScaleMode = 1;
    fit.ScaleWidthEnabled = true;
    fit.ScaleNewWidth = 800;
    // With only the width given, fitting keeps the proportions and works both ways: the larger
    // picture shrinks and the smaller one grows to 800 x 600.
    for (QSize size : { QSize(1600, 1200), QSize(400, 300) }) {
        PictureRef picture = Solid(size.width(), size.height(), qRgb(9, 9, 9));
        ScaleWithMaskVBK(picture, fit, true);
        EXPECT_EQ(picture->Image().size(), QSize(800, 600)) << size.width();
    }

    TWSettings percent;
    percent.ScaleWidthEnabled = percent.ScaleHeightEnabled = true; // both at 100 %
    PictureRef same = Pattern(10, 10, true);
    // A second reference, not a clone: the comparison below is of pointers and proves that no new
    // picture was made.
    const PictureRef original = same;
    ScaleWithMaskVBK(same, percent, true);
    EXPECT_EQ(same, original);

    percent.ScaleNewWidth = 50;
    PictureRef halved = Pattern(10, 10, true);
    ScaleWithMaskVBK(halved, percent, false);
    EXPECT_EQ(halved->Image().size(), QSize(5, 10));
    ASSERT_TRUE(halved->HasMask());
    EXPECT_EQ(halved->Mask().size(), QSize(5, 10));

    TWSettings pixels;
    pixels.ScaleMode = 2;
    pixels.ScaleHeightEnabled = true;
    pixels.ScaleNewHeight = 3;
    PictureRef stretched = Pattern(10, 10);
    ScaleWithMaskVBK(stretched, pixels, true);
    EXPECT_EQ(stretched->Image().size(), QSize(10, 3));
}

TEST(PictureExtensions, ScaleWithoutASideDoesNothingAndOversizeIsRefused)
{
    // A side given as -1 is "not given"; the fit mode would otherwise fit into 100,000,000 pixels on both sides.
    TWSettings fit;
    fit.ScaleMode = 1;
    fit.ScaleWidthEnabled = true;
    fit.ScaleNewWidth = -1;
    PictureRef picture = Pattern(4, 4);
    const PictureRef original = picture;
    ScaleWithMaskVBK(picture, fit, true);
    EXPECT_EQ(picture, original);

    fit.ScaleNewWidth = 100000; // 4 x 4 enlarged to 100,000 x 100,000
    EXPECT_THROW(ScaleWithMaskVBK(picture, fit, true), OutOfMemoryException);
    // The refusal must come before the caller's reference is replaced, so the old picture survives
    // the exception.
    EXPECT_EQ(picture, original);

    TWSettings percent;
    percent.ScaleWidthEnabled = true;
    // 4 x 2,000,000,000 / 100 is 80,000,000 pixels wide; the product before the division no longer
    // fits in 32 bits.
    percent.ScaleNewWidth = 2000000000;
    EXPECT_THROW(ScaleWithMaskVBK(picture, percent, false), OutOfMemoryException);
}
