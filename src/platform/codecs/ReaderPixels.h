#pragma once

#include <QImage>

namespace ReaderPixels {

// Turns a decoded ARGB32 image (straight alpha) into the picture's form in place: the colour becomes opaque RGB32
// and the alpha comes back as a Grayscale8 mask, 255 - alpha. Throws OutOfMemoryException when the mask cannot
// be allocated.
QImage TakeAlphaAsMask(QImage& image);

// The reduction (a power of two up to maxDenominator) at which a picture of the given size, fitted into the box,
// still keeps at least twice the pixels the box shows; 1 without a box.
int ReductionFor(int width, int height, QSize box, int maxDenominator);

// The opaque grey of the part of a damaged file that did not decode.
constexpr quint32 kDamagedPixel = 0xFF808080u;
// Paints rows from `from` to the bottom opaque grey: the part of a damaged file that did not decode.
void FillDamagedRows(QImage& image, int from);

} // namespace ReaderPixels
