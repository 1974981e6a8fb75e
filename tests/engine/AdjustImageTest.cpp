/*
 * Runs AdjustImage on small generated pictures and compares the outcome with known pixels, with
 * the same filters applied by hand, or with a second run under other settings. AdjustImage takes
 * the picture by reference and leaves its result there, so the tests keep a second reference or a
 * clone of the input. Comparing references tells whether a step replaced the picture, while
 * Difference compares the pixels and gives an empty string when they agree.
 */
#include "engine/AdjustImage.h"
#include "engine/PictureExtensions.h"
#include "job/TWSettings.h"
#include "platform/GMImageMBS.h"
#include "platform/PictureFixtures.h"
#include "platform/PictureOps.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using namespace PictureFixtures;

TEST(AdjustImage, NothingToDoGivesTheVeryPictureBack)
{
    const TWSettings settings;
    PictureRef picture = Pattern(8, 6, true);
    const PictureRef original = picture;
    // The callback is the check point a caller can use to stop the work. Counting its calls shows
    // that the steps switched off do not reach it.
    int checks = 0;
    AdjustImage(picture, settings, true, true, [&] { ++checks; });
    EXPECT_EQ(picture, original);
    EXPECT_EQ(checks, 1); // only the scale step, which always runs
}

TEST(AdjustImage, PercentagesAtExactly100SkipTheirStep)
{
    struct Case
    {
        // A pointer to member lets one loop set a different setting for each row while the others
        // keep their defaults.
        qint32 TWSettings::*field;
        qint32 value;
        bool runs;
    };
    // 99 and 101 are the nearest values to 100, so a step that treated a small change as nothing
    // to do would fail here.
    const Case cases[] = {
        { &TWSettings::SaturationPercentage, 100, false },
        { &TWSettings::SaturationPercentage, 99, true },
        { &TWSettings::BrightnessPercentage, 101, true },
        { &TWSettings::BrightnessPercentage, 100, false },
        { &TWSettings::ContrastPercentage, 99, true },
        { &TWSettings::ContrastPercentage, 100, false },
    };
    for (const Case& c : cases) {
        TWSettings settings;
        settings.*c.field = c.value;
        PictureRef picture = Pattern(4, 4);
        const PictureRef original = picture;
        AdjustImage(picture, settings, true, true);
        EXPECT_EQ(picture != original, c.runs) << c.value;
    }
}

TEST(AdjustImage, NotAlphaCapableFlattensOntoTheBackground)
{
    TWSettings settings;
    settings.BackgroundColor = Color::RGB(0, 0, 255);
    // The last function gives the mask: 0 for the left pixel and 255 for the right. The left one
    // therefore stays red, being opaque, and the right one, fully transparent, shows the blue
    // background.
    PictureRef picture = Make(
        2, 1, [](int, int) { return qRgb(255, 0, 0); }, [](int x, int) { return x ? 255 : 0; });
    const PictureRef original = picture;
    // BackgroundMode is left at its default: the false for alphaCapable is enough to bring about
    // the flattening.
    AdjustImage(picture, settings, false, true);
    ASSERT_NE(picture, original);
    EXPECT_EQ(picture->Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture->Image().pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_FALSE(picture->HasMask()); // an opaque result carries no mask
}

TEST(AdjustImage, BackgroundModes)
{
    struct Case
    {
        int mode;
        bool alphaCapable;
        bool sourceMasked;
        const char* expect;
    };
    // Mode 1 flattens onto the background colour, 2 replaces the picture by its mask drawn in
    // grey, and 3 drops the mask but keeps the colours. Mode 0, and a number without a meaning
    // such as 7, change nothing as long as the result may carry transparency. In mode 2 the grey
    // picture has no mask left, so alphaCapable makes no difference to the expected pixels.
    const Case cases[] = {
        { 0, true, true, "unchanged" },
        { 7, true, true, "unchanged" },
        { 3, true, true, "colour only" },
        { 2, true, true, "mask picture" },
        { 2, true, false, "black" },
        { 2, false, true, "flat mask picture" },
        { 1, true, true, "flat" },
    };
    for (const Case& c : cases) {
        TWSettings settings;
        settings.BackgroundMode = c.mode;
        settings.BackgroundColor = Color::RGB(255, 255, 255);
        const PictureRef source = Pattern(6, 5, c.sourceMasked);
        PictureRef picture = source;
        AdjustImage(picture, settings, c.alphaCapable, true);
        // As a QString the label is compared by its text; two const char pointers would be
        // compared by address.
        const QString expect = c.expect;
        SCOPED_TRACE(c.mode);
        if (expect == "unchanged") {
            EXPECT_EQ(picture, source);
        } else if (expect == "colour only") {
            EXPECT_FALSE(picture->HasMask());
            EXPECT_EQ(Difference(picture->Image(), source->Image()), QString());
            // The source must still have its mask: it is dropped from a new picture, not from the
            // one the caller may share.
            EXPECT_TRUE(source->HasMask());
        } else if (expect == "mask picture" || expect == "flat mask picture") {
            EXPECT_FALSE(picture->HasMask());
            // The mask value becomes all three channels, so a mask of 90 would give the grey 90,
            // 90, 90.
            const int grey = MaskAt(*source, 4, 3);
            EXPECT_EQ(picture->Image().pixel(4, 3), qRgb(grey, grey, grey));
        } else if (expect == "black") {
            EXPECT_FALSE(picture->HasMask());
            // A picture without a mask is opaque throughout, which as a mask is 0 everywhere,
            // hence black. The pixel is the last of the 6 x 5 picture.
            EXPECT_EQ(picture->Image().pixel(5, 4), qRgb(0, 0, 0));
        } else {
            EXPECT_FALSE(picture->HasMask()); // an opaque result carries no mask
            EXPECT_EQ(Difference(picture->Image(), PictureOps::FlattenOnto(*source, settings.BackgroundColor)->Image()),
                QString());
        }
    }
}

TEST(AdjustImage, StepsRunInTheirFixedOrder)
{
    // Crop, the colour steps, rotation, mirrors, transparency and scale, none of which commute here: the result
    // must equal the filters applied one by one in that order.
    TWSettings s;
    s.CropEnable = true;
    s.CropMode = 1;
    s.CropLeft = 3;
    s.CropBottom = 2;
    s.SaturationPercentage = 140;
    s.BrightnessPercentage = 120;
    s.ContrastPercentage = 130;
    s.ColorInvert = true;
    s.OrientationRotationAngleEnabled = true;
    s.OrientationRotationAngle = 90;
    s.OrientationFlipHoriz = true;
    s.BackgroundMode = 1;
    s.BackgroundColor = Color::RGB(0, 128, 0);
    s.ScaleMode = 2;
    // Only the width is enabled, so the height stays at 10 and the picture is squeezed from 7 to 4
    // across. The proportions are not kept.
    s.ScaleWidthEnabled = true;
    s.ScaleNewWidth = 4;
    const PictureRef source = Pattern(13, 9, true);

    using namespace PictureExtensions;
    PictureRef expected = CropVBK(source, s);
    expected = ChangeSaturationVBK(expected, s);
    expected = ChangeBrightnessVBK(expected, s);
    expected = ChangeContrastWithMaskVBK(expected, s);
    expected = InvertWithMaskVBK(expected, s);
    GMImageMBS turned(expected);
    turned.rotate(90);
    expected = turned.CopyPicture();
    // The mirror returns nothing and changes expected itself, which by now is the picture taken
    // from turned and not source, still needed below.
    HMirrorWithMaskVBK(expected, s);
    expected = PictureOps::FlattenOnto(*expected, s.BackgroundColor);
    // The final false must match the last argument given to AdjustImage below, or the two scaled
    // pictures would differ.
    ScaleWithMaskVBK(expected, s, false);

    PictureRef picture = source;
    AdjustImage(picture, s, true, false);
    ASSERT_EQ(picture->Image().size(), QSize(4, 10)); // cropped 10 x 7, turned 7 x 10, then 4 wide
    EXPECT_EQ(Difference(picture->Image(), expected->Image()), QString());
}

TEST(AdjustImage, SharpenBlurAndRotateKeepTheMask)
{
    for (auto enable :
        { &TWSettings::SharpenEnabled, &TWSettings::BlurEnabled, &TWSettings::OrientationRotationAngleEnabled }) {
        TWSettings s;
        s.*enable = true;
        // The angle is set in all three rounds but takes effect only with its own switch on:
        // sharpening and blurring leave 12 x 8, the quarter turn gives 8 x 12.
        s.OrientationRotationAngle = 90;
        PictureRef picture = Pattern(12, 8, true);
        AdjustImage(picture, s, true, true);
        EXPECT_TRUE(picture->HasMask());
        EXPECT_EQ(picture->Image().size(),
            enable == &TWSettings::OrientationRotationAngleEnabled ? QSize(8, 12) : QSize(12, 8));
    }
}

TEST(AdjustImage, BothMirrorsRunAndCheckPointsCanAbandonThePicture)
{
    TWSettings s;
    s.OrientationFlipHoriz = s.OrientationFlipVert = true;
    PictureRef picture = Pattern(5, 3, true);
    // A clone, because the mirrors may write into the picture itself, and a second reference would
    // then change with it.
    const PictureRef before = picture->Clone();
    AdjustImage(picture, s, true, true);
    // In a 5 x 3 picture both mirrors together bring pixel 4,2 to 0,0. The horizontal one alone
    // would bring 4,0 and the vertical one alone 0,2.
    EXPECT_EQ(picture->Image().pixel(0, 0), before->Image().pixel(4, 2));
    EXPECT_EQ(MaskAt(*picture, 0, 0), MaskAt(*before, 4, 2));

    // With inversion on and the flips still set, the first check belongs to the inversion and the
    // second to the mirrors. The exception thrown there has to leave AdjustImage unchanged.
    s.ColorInvert = true;
    int checks = 0;
    EXPECT_THROW(AdjustImage(picture, s, true, true,
                     [&] {
                         if (++checks == 2)
                             throw std::runtime_error("stop");
                     }),
        std::runtime_error);
    EXPECT_EQ(checks, 2); // invert ran, the mirrors did not
}

TEST(AdjustImage, ACropThatCutsNothingKeepsTheVeryPicture)
{
    TWSettings s;
    s.CropEnable = true; // every inset 0
    PictureRef picture = Pattern(7, 5, true);
    const PictureRef original = picture;
    AdjustImage(picture, s, true, true);
    EXPECT_EQ(picture, original);
}

// A preference file may hold any Int32 for a slider's value: such a preset adjusts a picture exactly as the
// slider's end does, with no signed arithmetic overflowing on the way.
TEST(AdjustImage, AStoredPresetAtTheInt32LimitsAdjustsAsItsSlidersEnds)
{
    struct Case
    {
        // The same setting is named twice: by key for the stored preset and by member pointer for
        // the settings it is compared with.
        const char* key;
        qint32 stored;
        qint32 TWSettings::*field;
        qint32 end;
        bool TWSettings::*enable;
    };
    constexpr qint32 kMin = std::numeric_limits<qint32>::min(), kMax = std::numeric_limits<qint32>::max();
    // The sliders for saturation, contrast and brightness end at 0 and 200 and that for sepia at
    // 100; hue starts at 0. The null entries are settings without a switch, whose step runs for
    // any value but 100.
    const Case cases[] = {
        { "SaturationPercentage", kMax, &TWSettings::SaturationPercentage, 200, nullptr },
        { "SaturationPercentage", kMin, &TWSettings::SaturationPercentage, 0, nullptr },
        { "ContrastPercentage", kMin, &TWSettings::ContrastPercentage, 0, nullptr },
        { "ContrastPercentage", kMax, &TWSettings::ContrastPercentage, 200, nullptr },
        { "BrightnessPercentage", kMax, &TWSettings::BrightnessPercentage, 200, nullptr },
        { "BrightnessPercentage", kMin, &TWSettings::BrightnessPercentage, 0, nullptr },
        { "HueDegreeChange", kMin, &TWSettings::HueDegreeChange, 0, &TWSettings::HueDegreeChangeEnabled },
        { "SepiaPercentage", kMax, &TWSettings::SepiaPercentage, 100, &TWSettings::SepiaEnabled },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + std::to_string(c.stored));
        Dictionary stored;
        stored.SetValue(c.key, c.stored);
        // The extreme value passes through the reading of a dictionary here, whereas atEnd has its
        // value assigned directly.
        TWSettings fromFile(stored);
        TWSettings atEnd;
        atEnd.*c.field = c.end;
        // The switch is turned on in both settings. Left off in both, the step would be skipped
        // twice and the comparison would prove nothing.
        if (c.enable)
            fromFile.*c.enable = atEnd.*c.enable = true;
        // Two separate pictures of the same pattern, since AdjustImage may change the one it is
        // given.
        PictureRef adjusted = Pattern(16, 8, true);
        PictureRef expected = Pattern(16, 8, true);
        AdjustImage(adjusted, fromFile, true, true);
        AdjustImage(expected, atEnd, true, true);
        EXPECT_EQ(Difference(adjusted->Image(), expected->Image()).toStdString(), "");
    }
}
