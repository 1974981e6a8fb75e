#include "engine/AdjustImage.h"

#include "engine/PictureExtensions.h"
#include "job/SettingsRanges.h"
#include "job/TWSettings.h"
#include "platform/GMImageMBS.h"
#include "platform/PictureOps.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

enum BackgroundMode { AllowTransparency = 0, MergeOnBackground = 1, ExportMaskOnly = 2, ExportImageOnly = 3 };

// The picture's colour as a new picture without a mask; the pixels stay shared until either side changes them.
PictureRef withoutMask(const PictureRef& picture)
{
    const Picture& source = Checked(picture);
    return source.HasMask() ? Picture::FromImage(source.Image()) : picture;
}

} // namespace

std::optional<QSize> AdjustedSize(QSize source, const TWSettings& stored)
{
    const TWSettings settings = SettingsRanges::Bounded(stored);
    if (settings.OrientationRotationAngleEnabled)
        return std::nullopt;
    QSize size = source;
    if (settings.CropEnable) {
        const QRect area = PictureExtensions::CropRectangle(settings, size.width(), size.height());
        if (!area.isEmpty()) // an empty trim leaves the picture as it is
            size = area.size();
    }
    return PictureExtensions::ScaledSize(settings, size);
}

AdjustingBytes AdjustingBytesFor(QSize source, bool mask, const TWSettings& settings, bool alphaCapable)
{
    const auto bytes = [&mask](QSize size) {
        return PictureOps::NewImageFootprint(size.width(), size.height())
            + (mask ? PictureOps::NewImageFootprint(size.width(), size.height(), true) : 0);
    };
    QSize size = source;
    AdjustingBytes held { bytes(size), bytes(size) };
    // A step that makes a new picture from the one before, with `between` held while it runs.
    const auto step = [&](QSize next, qint64 between = 0) {
        held.peak = std::max(held.peak, bytes(size) + between + bytes(next));
        size = next;
    };
    if (settings.CropEnable) {
        const QRect area = PictureExtensions::CropRectangle(settings, size.width(), size.height());
        if (!area.isEmpty() && area.size() != size)
            step(area.size());
    }
    if (!PictureExtensions::ColourStepsFor(settings, !settings.AutoLevelEnabled).Empty())
        step(size);
    if (settings.AutoLevelEnabled && settings.ColorInvert)
        step(size);
    // Sharpen and blur: two passes through an intermediate picture; a turn: the picture's bounding box.
    if (settings.SharpenEnabled)
        step(size, bytes(size));
    if (settings.BlurEnabled)
        step(size, bytes(size));
    if (settings.OrientationRotationAngleEnabled) {
        const double radians = qDegreesToRadians(double(settings.OrientationRotationAngle));
        const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
        step(QSize(int(std::ceil(size.width() * c + size.height() * s)) + 2,
            int(std::ceil(size.width() * s + size.height() * c)) + 2));
        mask = false;
    }
    const int mode = settings.BackgroundMode;
    // Flattening a picture without a mask shares its pixels.
    if (mode == ExportMaskOnly || (mask && (mode == MergeOnBackground || !alphaCapable)))
        step(size);
    if ((mode >= MergeOnBackground && mode <= ExportImageOnly) || !alphaCapable)
        mask = false;
    const QSize scaled = PictureExtensions::ScaledSize(settings, size);
    if (scaled != size) {
        // The pass order that keeps the intermediate picture smaller.
        const QSize across(scaled.width(), size.height()), down(size.width(), scaled.height());
        step(scaled, std::min(bytes(across), bytes(down)));
    }
    held.result = bytes(size);
    return held;
}

void AdjustImage(PictureRef& picture, const TWSettings& stored, bool alphaCapable, bool smoothScaling,
    const std::function<void()>& checkPoint)
{
    using namespace PictureExtensions;
    const TWSettings settings = SettingsRanges::Bounded(stored);
    auto step = [&](bool applies, auto&& run) {
        if (!applies)
            return;
        if (checkPoint)
            checkPoint();
        run();
    };

    step(settings.CropEnable, [&] { picture = CropVBK(picture, settings); });
    // Hue to sepia, and invert unless automatic levels stand between, in one pass over the rows.
    const bool levels = settings.AutoLevelEnabled;
    const ColourSteps colours = ColourStepsFor(settings, !levels);
    step(!colours.Empty(), [&] { picture = ApplyColourStepsVBK(picture, colours); });
    step(levels, [&] { PictureOps::AutoLevelMBS(Checked(picture)); });
    step(levels && settings.ColorInvert, [&] { picture = InvertWithMaskVBK(picture, settings); });

    const bool filters = settings.SharpenEnabled || settings.BlurEnabled || settings.OrientationRotationAngleEnabled;
    step(filters, [&] {
        GMImageMBS image(picture, checkPoint);
        if (settings.SharpenEnabled)
            image.sharpen(double(settings.SharpenRadius), double(settings.SharpenSigma));
        if (settings.BlurEnabled)
            image.blur(double(settings.BlurRadius), double(settings.BlurSigma));
        if (settings.OrientationRotationAngleEnabled)
            image.rotate(double(settings.OrientationRotationAngle));
        picture = image.CopyPicture();
    });

    step(settings.OrientationFlipHoriz, [&] { HMirrorWithMaskVBK(picture, settings); });
    step(settings.OrientationFlipVert, [&] { VMirrorWithMaskVBK(picture, settings); });

    const int mode = settings.BackgroundMode;
    step(mode == ExportImageOnly, [&] { picture = withoutMask(picture); });
    // A picture without a mask gives an all-black (opaque) mask picture.
    step(mode == ExportMaskOnly, [&] { picture = PictureOps::CopyMaskOrOpaque(Checked(picture)); });
    step(mode == MergeOnBackground || !alphaCapable,
        [&] { picture = PictureOps::FlattenOnto(Checked(picture), settings.BackgroundColor); });

    step(true, [&] { ScaleWithMaskVBK(picture, settings, smoothScaling); });
}
