#include "job/SettingsRanges.h"

#include <QtGlobal>

namespace SettingsRanges {
namespace {

// What a value means before its control's range applies.
enum class Meaning {
    None,
    // -1: the side is not given (the scale step leaves it alone); kept as it stands.
    NotGivenAtMinusOne,
    // Degrees: 360 and more are taken as 0, as the angle field takes them; below 0, the same turn within 0..359.
    Angle,
};

struct Range
{
    qint32 TWSettings::*member;
    qint32 low;
    qint32 high;
    Meaning meaning = Meaning::None;
};

constexpr qint32 kFourDigits = 9999;
constexpr qint32 kNotGiven = -1;
constexpr qint32 kFullTurn = 360;
constexpr Range kRanges[] = {
    { &TWSettings::CropLeft, 0, kFourDigits },
    { &TWSettings::CropTop, 0, kFourDigits },
    { &TWSettings::CropRight, 0, kFourDigits },
    { &TWSettings::CropBottom, 0, kFourDigits },
    { &TWSettings::HueDegreeChange, 0, 360 },
    { &TWSettings::ContrastPercentage, 0, 200 },
    { &TWSettings::SaturationPercentage, 0, 200 },
    { &TWSettings::BrightnessPercentage, 0, 200 },
    { &TWSettings::SepiaPercentage, 0, 100 },
    { &TWSettings::NewFormatJPEGJPEGQuality, 0, 100 },
    { &TWSettings::NewFormatUnchangedJPEGQuality, 0, 100 },
    { &TWSettings::OrientationRotationAngle, 0, kFullTurn - 1, Meaning::Angle },
    { &TWSettings::ScaleNewWidth, 0, 99999, Meaning::NotGivenAtMinusOne },
    { &TWSettings::ScaleNewHeight, 0, 99999, Meaning::NotGivenAtMinusOne },
    { &TWSettings::BlurRadius, 0, kFourDigits },
    { &TWSettings::BlurSigma, 0, kFourDigits },
    { &TWSettings::SharpenRadius, 0, kFourDigits },
    { &TWSettings::SharpenSigma, 0, kFourDigits },
};

qint32 usedValue(const Range& range, qint32 value)
{
    switch (range.meaning) {
    case Meaning::NotGivenAtMinusOne:
        if (value == kNotGiven)
            return value;
        break;
    case Meaning::Angle:
        if (value >= kFullTurn)
            return 0;
        if (value < 0)
            return (value % kFullTurn + kFullTurn) % kFullTurn;
        break;
    case Meaning::None:
        break;
    }
    return qBound(range.low, value, range.high);
}

} // namespace

TWSettings Bounded(const TWSettings& settings)
{
    TWSettings bounded = settings;
    for (const Range& range : kRanges)
        bounded.*range.member = usedValue(range, settings.*range.member);
    return bounded;
}

} // namespace SettingsRanges
