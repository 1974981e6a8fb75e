/*
 * Scales a picture and its mask into a box while keeping the proportions. ScalePictureWithMask
 * first hands back pictures that need no work, takes the target size from FitSize, then either
 * returns the picture at that size or places it on a canvas of the full box. Colour and mask go
 * through the same size, filter and offset, so transparency stays aligned with the pixels.
 */
#include "graphics/ExtensionGraphics.h"

#include "platform/Convert.h"
#include "platform/PictureOps.h"

#include <algorithm>
#include <cmath>

namespace ExtensionGraphics {

using PictureOps::Resample;

PictureRef ScaleVBK(
    const PictureRef& picture, int width, int height, bool enlarge, bool center, bool padToSize, bool highQuality)
{
    return ScalePictureWithMask(picture, width, height, enlarge, center, padToSize, highQuality);
}

// The smaller of the two ratios decides, so both sides stay within the box: 400x200 into 100x100
// takes 0.25 and gives 100x50. Rounding down can reach 0 for thin pictures, hence the minimum of
// 1: 800x4 in that box gives 100x1, not 100x0.
QSize FitSize(QSize source, int width, int height, bool enlarge)
{
    const int sourceWidth = source.width(), sourceHeight = source.height();
    if (sourceWidth <= width && sourceHeight <= height && !enlarge)
        return source;
    const double ratio = std::min(double(width) / std::max(sourceWidth, 1), double(height) / std::max(sourceHeight, 1));
    return QSize(std::max(Convert::DoubleToInt32(std::floor(ratio * sourceWidth)), 1),
        std::max(Convert::DoubleToInt32(std::floor(ratio * sourceHeight)), 1));
}

PictureRef ScalePictureWithMask(
    const PictureRef& picture, int width, int height, bool enlarge, bool center, bool padToSize, bool highQuality)
{
    if (!picture)
        return nullptr;
    const int sourceWidth = picture->Width(), sourceHeight = picture->Height();
    // The same reference comes back, not a copy, so drawing into the result changes the caller's
    // picture too.
    if (width == sourceWidth && height == sourceHeight)
        return picture;

    const bool fits = sourceWidth <= width && sourceHeight <= height;
    if (fits && !enlarge && !padToSize)
        return picture;
    const QSize fitted = FitSize(QSize(sourceWidth, sourceHeight), width, height, enlarge);
    const int w = fitted.width(), h = fitted.height();

    // Colour and mask are scaled as two planes of one size; a picture without a mask costs one scale.
    const Resample filter = highQuality ? Resample::Lanczos3 : Resample::Nearest;
    const bool sameSize = w == sourceWidth && h == sourceHeight;
    if (!padToSize) {
        QImage colour = PictureOps::ResizeImage(picture->Image(), w, h, filter);
        PictureRef result = Picture::FromImage(std::move(colour));
        if (picture->HasMask())
            result->SetMask(PictureOps::ResizeImage(picture->Mask(), w, h, filter));
        return result;
    }

    PictureRef result = Picture::New(width, height);
    const int dx = center ? Convert::DoubleToInt32((width - w) / 2.0) : 0;
    const int dy = center ? Convert::DoubleToInt32((height - h) / 2.0) : 0;
    auto place = [&](QImage& target, const QImage& plane) {
        // The padding-only case draws the source plane itself: no intermediate copy.
        if (sameSize)
            PictureOps::CopyInto(target, plane, dx, dy);
        else
            PictureOps::CopyInto(target, PictureOps::ResizeImage(plane, w, h, filter), dx, dy);
    };
    place(result->Image(), picture->Image());
    // Without a source mask none is set, and the padding keeps whatever Picture::New put there.
    if (picture->HasMask()) {
        QImage mask = PictureOps::NewImage(width, height, QImage::Format_Grayscale8);
        mask.fill(255); // the padding is transparent
        place(mask, picture->Mask());
        result->SetMask(std::move(mask));
    }
    return result;
}

} // namespace ExtensionGraphics
