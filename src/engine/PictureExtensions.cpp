/*
 * Turns the adjustment settings into filter arguments and sizes, and applies them to pictures. The
 * argument functions are shared by the single filters and by ColourStepsFor, so a filter run alone
 * and the combined pass use the same amounts. Colour filters return a new result that gets the
 * source's mask back, mirrors change the picture itself, and crop and scale may hand back the
 * picture they were given. The size functions need no pixels, so the outcome of a crop or scale
 * can be worked out without doing it.
 */
#include "engine/PictureExtensions.h"

#include "graphics/ExtensionGraphics.h"
#include "job/TWSettings.h"
#include "platform/Convert.h"
#include "platform/PictureOps.h"

#include <QColor>

#include <algorithm>
#include <optional>

namespace PictureExtensions {
namespace {

// The colour result with the source's mask, shared until one of them changes.
PictureRef withSourceMask(PictureRef result, const Picture& source)
{
    if (source.HasMask())
        result->SetMask(source.Mask());
    return result;
}

// A percentage of a side: the percentage is divided first, so 57 % of 100 is 100 x 0.57, just below 57.
qint64 percentOf(qint64 side, qint32 percent)
{
    return Convert::DoubleToInt32(side * (percent / 100.0));
}

int clampTo(qint64 value, int limit)
{
    // The clamp is done in 64 bits before the value is narrowed, so a huge or negative inset
    // cannot wrap round in the int. The limit must not be negative.
    return int(std::clamp<qint64>(value, 0, limit));
}

std::optional<qint32> wanted(bool enabled, qint32 value)
{
    // A value of -1 means the side was not given, and is treated just like a side that is switched
    // off.
    if (!enabled || value == -1)
        return std::nullopt;
    return value;
}

} // namespace

double HueAmount(const TWSettings& settings)
{
    return settings.HueDegreeChange / 360.0;
}

qint32 SaturationAmount(const TWSettings& settings)
{
    // 100 % is neutral and gives 0; 0 % gives -255 and 200 % gives 255.
    return Convert::DoubleToInt32((settings.SaturationPercentage - 100) / 100.0 * 255);
}

double BrightnessOffset(const TWSettings& settings)
{
    // The offset stays fractional: 120 % gives about 51, and 90 % gives -25.5.
    return (settings.BrightnessPercentage - 100) / 100.0 * 255;
}

double ContrastAmount(const TWSettings& settings)
{
    return (settings.ContrastPercentage - 100) / 100.0;
}

std::array<int, 3> SepiaOffsets(const TWSettings& settings)
{
    const QColor base = QColor::fromRgb(112, 66, 20);
    // The percentage scales only the brightness of the base tone, while hue and saturation stay.
    // The upper clamp takes hold at about 228 %, where the largest channel, 112, would pass 255.
    const double value = std::clamp(base.valueF() * (settings.SepiaPercentage / 100.0), 0.0, 1.0);
    const QColor tone = QColor::fromHsvF(base.hsvHueF(), base.hsvSaturationF(), float(value));
    const int grey = Convert::DoubleToInt32((tone.red() + tone.green() + tone.blue()) / 3.0);
    // Taking the mean away leaves a tint that sums to about zero, so it shifts colour more than
    // brightness. At 100 % the tone is 112, 66, 20 with a mean of 66, giving about 46, 0 and -46;
    // at 0 % the tone is black and all offsets are 0.
    return { tone.red() - grey, tone.green() - grey, tone.blue() - grey };
}

QRect CropRectangle(const TWSettings& settings, int width, int height)
{
    // With a crop mode other than 0 or 1 these zeros remain, and the rectangle is empty.
    qint64 left = 0, top = 0, cropWidth = 0, cropHeight = 0;
    if (settings.CropMode == 1) {
        left = settings.CropLeft;
        top = settings.CropTop;
        cropWidth = qint64(width) - settings.CropLeft - settings.CropRight;
        cropHeight = qint64(height) - settings.CropTop - settings.CropBottom;
    } else if (settings.CropMode == 0) {
        left = percentOf(width, settings.CropLeft);
        top = percentOf(height, settings.CropTop);
        cropWidth = width - left - percentOf(width, settings.CropRight);
        cropHeight = height - top - percentOf(height, settings.CropBottom);
    }
    // Insets that cross give a negative size, which becomes 0: a width of 100 with 70 cut left and
    // 50 cut right leaves -20, hence an empty rectangle.
    return QRect(clampTo(left, width), clampTo(top, height), clampTo(cropWidth, width), clampTo(cropHeight, height));
}

QSize StretchTarget(const TWSettings& settings, int width, int height)
{
    if (!settings.ScaleWidthEnabled && !settings.ScaleHeightEnabled)
        return {};
    const auto wantedWidth = wanted(settings.ScaleWidthEnabled, settings.ScaleNewWidth);
    const auto wantedHeight = wanted(settings.ScaleHeightEnabled, settings.ScaleNewHeight);
    if (!wantedWidth && !wantedHeight)
        return {};
    qint64 newWidth = width, newHeight = height;
    if (settings.ScaleMode == 0) {
        // Only two given sides of 100 % end here. A single side at 100 % goes on and yields the
        // unchanged size, which ScaleWithMaskVBK recognises by comparison.
        if (wantedWidth == 100 && wantedHeight == 100)
            return {};
        if (wantedWidth)
            newWidth = percentOf(width, *wantedWidth);
        if (wantedHeight)
            newHeight = percentOf(height, *wantedHeight);
    } else if (settings.ScaleMode == 2) {
        // A side that is not given keeps its present length, so the proportions change; only the
        // fit mode keeps them.
        newWidth = wantedWidth.value_or(width);
        newHeight = wantedHeight.value_or(height);
    } else {
        return {};
    }
    // An empty size tells the callers to leave the picture alone, so a real target must never be
    // empty: 1 % of a 20 pixel side is a fifth of a pixel and becomes 1.
    return QSize(int(std::max<qint64>(newWidth, 1)), int(std::max<qint64>(newHeight, 1)));
}

PictureRef CropVBK(const PictureRef& picture, const TWSettings& settings)
{
    const Picture& source = Checked(picture);
    const QRect area = CropRectangle(settings, source.Width(), source.Height());
    if (area == QRect(0, 0, source.Width(), source.Height()))
        return picture; // nothing cut away
    PictureRef cropped = PictureOps::TrimWithMaskMBS(source, area.x(), area.y(), area.width(), area.height());
    return cropped ? cropped : picture;
}

PictureRef ChangeHueVBK(const PictureRef& picture, const TWSettings& settings)
{
    const Picture& source = Checked(picture);
    return withSourceMask(PictureOps::ColorizeMBS(source, HueAmount(settings), 0.5, 0.5), source);
}

PictureRef ChangeSaturationVBK(const PictureRef& picture, const TWSettings& settings)
{
    const Picture& source = Checked(picture);
    return withSourceMask(PictureOps::ChangeSaturationMBS(source, SaturationAmount(settings)), source);
}

PictureRef ChangeBrightnessVBK(const PictureRef& picture, const TWSettings& settings)
{
    const Picture& source = Checked(picture);
    const double offset = BrightnessOffset(settings);
    return withSourceMask(PictureOps::ChangeBrightnessAbsoluteMBS(source, offset, offset, offset), source);
}

PictureRef ChangeContrastWithMaskVBK(const PictureRef& picture, const TWSettings& settings)
{
    const Picture& source = Checked(picture);
    return withSourceMask(PictureOps::ChangeContrastMBS(source, ContrastAmount(settings)), source);
}

PictureRef ApplySepiaVBK(const PictureRef& picture, const TWSettings& settings)
{
    const Picture& source = Checked(picture);
    const auto [red, green, blue] = SepiaOffsets(settings);
    return withSourceMask(PictureOps::SepiaMBS(source, red, green, blue), source);
}

PictureRef InvertWithMaskVBK(const PictureRef& picture, const TWSettings&)
{
    const Picture& source = Checked(picture);
    return withSourceMask(PictureOps::InvertMBS(source), source);
}

// The order is part of the result, since each step works on the colours the one before it left.
// Neutral values add no step, so settings that change no colour give an empty list.
ColourSteps ColourStepsFor(const TWSettings& settings, bool withInvert)
{
    ColourSteps steps;
    if (settings.HueDegreeChangeEnabled)
        steps.Colorize(HueAmount(settings), 0.5, 0.5);
    if (settings.SaturationPercentage != 100)
        steps.Saturation(SaturationAmount(settings));
    if (settings.BrightnessPercentage != 100) {
        const double offset = BrightnessOffset(settings);
        steps.Offset(offset, offset, offset);
    }
    if (settings.ContrastPercentage != 100)
        steps.Contrast(ContrastAmount(settings));
    if (settings.SepiaEnabled) {
        const auto [red, green, blue] = SepiaOffsets(settings);
        steps.Sepia(red, green, blue);
    }
    if (withInvert && settings.ColorInvert)
        steps.Invert();
    return steps;
}

PictureRef ApplyColourStepsVBK(const PictureRef& picture, const ColourSteps& steps)
{
    const Picture& source = Checked(picture);
    // The pass is given the colour image alone, so the mask has to be attached again afterwards.
    return withSourceMask(Picture::FromImage(steps.Apply(source.Image())), source);
}

void HMirrorWithMaskVBK(PictureRef& picture, const TWSettings&)
{
    Picture& target = Checked(picture);
    PictureOps::HMirrorPictureMBS(target);
    // Colour and mask are mirrored separately; without this second step the transparency would lie
    // over the wrong side of the picture. The flag is true for the horizontal mirror and false for
    // the vertical one.
    if (target.HasMask())
        PictureOps::MirrorImage(target.MaskCreate(), true);
}

void VMirrorWithMaskVBK(PictureRef& picture, const TWSettings&)
{
    Picture& target = Checked(picture);
    PictureOps::VMirrorPictureMBS(target);
    if (target.HasMask())
        PictureOps::MirrorImage(target.MaskCreate(), false);
}

namespace {

// Stands in for a side that is not given, large enough that the other side decides the fit: 4000 x
// 3000 with only a width of 800 asked for becomes 800 x 600.
constexpr qint32 kUnlimited = 100'000'000;

// The box the fit mode scales into; nothing when it leaves the picture alone.
std::optional<QSize> fitBox(const TWSettings& settings)
{
    const auto wantedWidth = wanted(settings.ScaleWidthEnabled, settings.ScaleNewWidth);
    const auto wantedHeight = wanted(settings.ScaleHeightEnabled, settings.ScaleNewHeight);
    if (!wantedWidth && !wantedHeight)
        return std::nullopt;
    return QSize(wantedWidth.value_or(kUnlimited), wantedHeight.value_or(kUnlimited));
}

} // namespace

// Must make the same choices as ScaleWithMaskVBK, because PreviewFailure reports this size as the
// one the scaling asked for.
QSize ScaledSize(const TWSettings& settings, QSize source)
{
    if (settings.ScaleMode == 1) {
        const std::optional<QSize> box = fitBox(settings);
        return !box || *box == source ? source : ExtensionGraphics::FitSize(source, box->width(), box->height(), true);
    }
    const QSize target = StretchTarget(settings, source.width(), source.height());
    return target.isEmpty() ? source : target;
}

void ScaleWithMaskVBK(PictureRef& picture, const TWSettings& settings, bool smooth)
{
    const Picture& source = Checked(picture);
    if (settings.ScaleMode == 1) {
        if (const std::optional<QSize> box = fitBox(settings))
            picture = ExtensionGraphics::ScaleVBK(picture, box->width(), box->height(), true, false, false, smooth);
        return;
    }
    const QSize target = StretchTarget(settings, source.Width(), source.Height());
    if (target.isEmpty() || target == QSize(source.Width(), source.Height()))
        return;
    // The source refers to the picture the variable held until now, so it must not be used after
    // this assignment.
    picture = PictureOps::ScaleImageAndMaskMBS(source, target.width(), target.height(), smooth);
}

} // namespace PictureExtensions
