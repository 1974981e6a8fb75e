#include "job/SettingsRanges.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint32 kLowest = std::numeric_limits<qint32>::min();
constexpr qint32 kHighest = std::numeric_limits<qint32>::max();

struct RangedNumber
{
    const char* name;
    qint32 TWSettings::*field;
    qint32 low;
    qint32 high;
};

const RangedNumber kRangedNumbers[] = {
    { "CropLeft", &TWSettings::CropLeft, 0, 9999 },
    { "CropTop", &TWSettings::CropTop, 0, 9999 },
    { "CropRight", &TWSettings::CropRight, 0, 9999 },
    { "CropBottom", &TWSettings::CropBottom, 0, 9999 },
    { "HueDegreeChange", &TWSettings::HueDegreeChange, 0, 360 },
    { "ContrastPercentage", &TWSettings::ContrastPercentage, 0, 200 },
    { "SaturationPercentage", &TWSettings::SaturationPercentage, 0, 200 },
    { "BrightnessPercentage", &TWSettings::BrightnessPercentage, 0, 200 },
    { "SepiaPercentage", &TWSettings::SepiaPercentage, 0, 100 },
    { "NewFormatJPEGJPEGQuality", &TWSettings::NewFormatJPEGJPEGQuality, 0, 100 },
    { "NewFormatUnchangedJPEGQuality", &TWSettings::NewFormatUnchangedJPEGQuality, 0, 100 },
    { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, 0, 359 },
    { "ScaleNewWidth", &TWSettings::ScaleNewWidth, 0, 99999 },
    { "ScaleNewHeight", &TWSettings::ScaleNewHeight, 0, 99999 },
    { "BlurRadius", &TWSettings::BlurRadius, 0, 9999 },
    { "BlurSigma", &TWSettings::BlurSigma, 0, 9999 },
    { "SharpenRadius", &TWSettings::SharpenRadius, 0, 9999 },
    { "SharpenSigma", &TWSettings::SharpenSigma, 0, 9999 },
};

qint32 boundedValue(qint32 TWSettings::*field, qint32 stored)
{
    TWSettings settings;
    settings.*field = stored;
    return SettingsRanges::Bounded(settings).*field;
}

} // namespace

// Every value a control can give is used as it stands, so a preset made in the window adjusts as it always did.
TEST(SettingsRanges, EveryValueWithinItsControlsRangeIsUsedAsItStands)
{
    for (const RangedNumber& n : kRangedNumbers)
        for (const qint32 value : { n.low, n.low + 1, (n.low + n.high) / 2, n.high - 1, n.high })
            EXPECT_EQ(boundedValue(n.field, value), value) << n.name;
    TWSettings everyDefault;
    EXPECT_EQ(SettingsRanges::Bounded(everyDefault), everyDefault);
}

// A value the settings give a meaning of their own is read as that meaning before any bound: a scale side of -1 is
// "not given" and stays -1; an angle of 360 or more is taken as 0, as the angle field takes it, and one below 0 is
// the same turn within 0..359. Every other value is taken within its control's range.
TEST(SettingsRanges, OwnMeaningsAreReadBeforeTheBound)
{
    struct Case
    {
        const char* name;
        qint32 TWSettings::*field;
        qint32 stored;
        qint32 used;
    };
    const Case cases[] = {
        { "ScaleNewWidth", &TWSettings::ScaleNewWidth, -1, -1 },
        { "ScaleNewHeight", &TWSettings::ScaleNewHeight, -1, -1 },
        { "ScaleNewWidth", &TWSettings::ScaleNewWidth, -2, 0 },
        { "ScaleNewHeight", &TWSettings::ScaleNewHeight, kLowest, 0 },
        { "ScaleNewWidth", &TWSettings::ScaleNewWidth, 100000, 99999 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, 360, 0 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, 450, 0 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, kHighest, 0 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, -1, 359 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, -90, 270 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, -360, 0 },
        { "OrientationRotationAngle", &TWSettings::OrientationRotationAngle, kLowest, 232 },
        { "SharpenRadius", &TWSettings::SharpenRadius, -3, 0 }, // below 0, as 0, picks the radius from sigma
        { "BlurRadius", &TWSettings::BlurRadius, kHighest, 9999 },
        { "NewFormatJPEGJPEGQuality", &TWSettings::NewFormatJPEGJPEGQuality, -5, 0 },
        { "ContrastPercentage", &TWSettings::ContrastPercentage, 500, 200 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundedValue(c.field, c.stored), c.used) << c.name << " stored as " << c.stored;
    // Bounding what is already bounded changes nothing.
    for (const RangedNumber& n : kRangedNumbers)
        for (const qint32 stored : { kLowest, -360, -1, n.high + 1, kHighest }) {
            const qint32 once = boundedValue(n.field, stored);
            EXPECT_EQ(boundedValue(n.field, once), once) << n.name << " stored as " << stored;
        }
}
