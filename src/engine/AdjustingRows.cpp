#include "engine/AdjustingRows.h"

#include "engine/PictureExtensions.h"
#include "job/TWSettings.h"

namespace {

// The scale step's filter: the fit mode's high quality, the other modes' anti-aliasing.
PictureOps::Resample filterFor(const TWSettings& settings)
{
    return settings.ScaleMode == 1 ? PictureOps::Resample::Lanczos3 : PictureOps::Resample::Bilinear;
}

} // namespace

bool AdjustingRows::Applies(QSize source, const TWSettings& settings, bool smoothScaling)
{
    // Crop, automatic levels (the whole picture's histogram), the filters, turns and mirrors, and the mask picture
    // need the whole picture, or rows in another order.
    if (settings.CropEnable || settings.AutoLevelEnabled || settings.SharpenEnabled || settings.BlurEnabled
        || settings.OrientationRotationAngleEnabled || settings.OrientationFlipHoriz || settings.OrientationFlipVert
        || settings.BackgroundMode == 2 || !smoothScaling)
        return false;
    // Something to do, so that the source is never held beside the result.
    return !PictureExtensions::ColourStepsFor(settings, true).Empty()
        || PictureExtensions::ScaledSize(settings, source) != source;
}

AdjustingRows::AdjustingRows(QSize source, const TWSettings& settings, bool, std::exception_ptr& failure)
    : m_width(source.width())
    , m_colours(PictureExtensions::ColourStepsFor(settings, true))
    , m_failure(failure)
{
    const QSize target = PictureExtensions::ScaledSize(settings, source);
    try {
        m_resizer = std::make_unique<PictureOps::RowResizer>(
            source.width(), source.height(), target.width(), target.height(), filterFor(settings));
    } catch (...) {
        m_failure = std::current_exception();
    }
}

qint64 AdjustingRows::HeldBytes(QSize source, const TWSettings& settings, bool)
{
    const QSize target = PictureExtensions::ScaledSize(settings, source);
    return PictureOps::RowResizer::HeldBytes(
        source.width(), source.height(), target.width(), target.height(), filterFor(settings));
}

void AdjustingRows::Row(quint32* pixels)
{
    if (m_failure)
        return;
    m_colours.ApplyRow(pixels, m_width);
    m_resizer->AddRow(reinterpret_cast<const uchar*>(pixels));
}

PictureRef AdjustingRows::Finish()
{
    if (m_failure)
        return Picture::New(1, 1);
    try {
        return Picture::FromImage(m_resizer->Take());
    } catch (...) {
        m_failure = std::current_exception();
        return Picture::New(1, 1);
    }
}
