/*
 * Pixel helpers for decoders, working in place on 32-bit images: splitting off alpha, choosing a
 * reduction and painting undecoded rows.
 */
#include "platform/codecs/ReaderPixels.h"

#include "platform/Exceptions.h"

#include <algorithm>

namespace ReaderPixels {

QImage TakeAlphaAsMask(QImage& image)
{
    QImage mask(image.size(), QImage::Format_Grayscale8);
    if (mask.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate the mask"));
    for (int y = 0; y < image.height(); ++y) {
        auto* px = reinterpret_cast<quint32*>(image.scanLine(y));
        uchar* m = mask.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Inverted: opaque alpha 255 gives mask 0.
            m[x] = uchar(255 - (px[x] >> 24));
            px[x] |= 0xFF000000u;
        }
    }
    // Only the label changes, as both formats have 32 bits and alpha is already 0xFF.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return mask;
}

int ReductionFor(int width, int height, QSize box, int maxDenominator)
{
    if (box.isEmpty() || width <= 0 || height <= 0)
        return 1;
    const double ratio = qMin(double(box.width()) / width, double(box.height()) / height);
    int denominator = 1;
    // For 4000 x 3000 in a 400 x 400 box the ratio is 0.1: 0.4 and 0.8 pass, 1.6 stops, giving 4.
    while (denominator * 2 <= maxDenominator && 2.0 * ratio * denominator * 2 <= 1.0)
        denominator *= 2;
    return denominator;
}

void FillDamagedRows(QImage& image, int from)
{
    for (int y = qMax(from, 0); y < image.height(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(image.scanLine(y)), image.width(), kDamagedPixel);
}

} // namespace ReaderPixels
