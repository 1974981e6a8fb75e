/*
 * Expands the first frame's palette indexes to ARGB through a lookup table, one full-width row at
 * a time, and passes each row to a reducer that fills the small image. Inputs that make no picture
 * return null before anything is allocated; a failed allocation throws instead.
 */
#include "platform/codecs/GifThumbnail.h"

#include "platform/codecs/ReaderPixels.h"
#include "platform/codecs/RowReducer.h"
#include "platform/Exceptions.h"
#include "platform/Interruption.h"

#include <vector>

namespace GifThumbnail {

PictureRef FirstFrameReduced(const GIFMBS& gif, QSize box)
{
    const GifPictureRef frame = gif.FirstPicture();
    const GifPaletteMBS* palette = frame ? frame->EffectivePalette() : nullptr;
    if (!palette || frame->Width <= 0 || frame->Height <= 0
        || frame->Data.size() != qsizetype(frame->Width) * frame->Height)
        return nullptr;
    const int width = frame->Width, height = frame->Height;
    quint32 lookup[256];
    // The transparent index becomes zero alpha; a negative TransparentIndex matches no entry, so
    // the whole frame stays opaque.
    for (int i = 0; i < 256; ++i)
        lookup[i] = i == frame->TransparentIndex ? 0u : 0xFF000000u | palette->Value(i);
    const int factor = ReaderPixels::ReductionFor(width, height, box, 1 << 12);
    // Rounds up so that a partial last cell keeps its pixel: 1001 wide at factor 4 gives (1001 +
    // 3) / 4 = 251.
    QImage small((width + factor - 1) / factor, (height + factor - 1) / factor, QImage::Format_ARGB32);
    if (small.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate the picture"));
    RowReducer reducer(small, width, height, factor);
    std::vector<quint32> row(static_cast<size_t>(width));
    const auto* indexes = reinterpret_cast<const uchar*>(frame->Data.constData());
    for (int y = 0; y < height; ++y) {
        Interruption::Point();
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = lookup[*indexes++];
        reducer.AddRow(reinterpret_cast<const uchar*>(row.data()));
    }
    QImage mask = frame->TransparentIndex >= 0 ? ReaderPixels::TakeAlphaAsMask(small) : QImage();
    if (mask.isNull())
        small.reinterpretAsFormat(QImage::Format_RGB32);
    return Picture::FromImage(std::move(small), std::move(mask));
}

} // namespace GifThumbnail
