#include "job/SettingsRanges.h"

#include <QtGlobal>

namespace SettingsRanges {
namespace {

struct Range
{
    qint32 TWSettings::*member;
    qint32 low;
    qint32 high;
};

constexpr qint32 kFourDigits = 9999;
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
    { &TWSettings::OrientationRotationAngle, 0, 359 },
    { &TWSettings::ScaleNewWidth, 0, 99999 },
    { &TWSettings::ScaleNewHeight, 0, 99999 },
    { &TWSettings::BlurRadius, 0, kFourDigits },
    { &TWSettings::BlurSigma, 0, kFourDigits },
    { &TWSettings::SharpenRadius, 0, kFourDigits },
    { &TWSettings::SharpenSigma, 0, kFourDigits },
};

} // namespace

TWSettings Bounded(const TWSettings& settings)
{
    TWSettings bounded = settings;
    for (const Range& range : kRanges)
        bounded.*range.member = qBound(range.low, settings.*range.member, range.high);
    return bounded;
}

} // namespace SettingsRanges
