#pragma once

#include "platform/Picture.h"

#include <QString>

#include <functional>

// Small pictures made by the tests, and comparisons that name the first pixel that differs.
namespace PictureFixtures {

// A picture whose pixel (x, y) is colour(x, y); with a mask from mask(x, y) when one is given.
inline PictureRef Make(
    int width, int height, const std::function<QRgb(int, int)>& colour, const std::function<int(int, int)>& mask = {})
{
    PictureRef pic = Picture::New(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic->Image().setPixel(x, y, colour(x, y) | 0xFF000000u);
    if (mask) {
        QImage& m = pic->MaskCreate();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m.scanLine(y)[x] = uchar(mask(x, y));
    }
    return pic;
}

inline PictureRef Solid(int width, int height, QRgb colour)
{
    return Make(width, height, [=](int, int) { return colour; });
}

// A colourful pattern that changes with every pixel.
inline PictureRef Pattern(int width, int height, bool withMask = false)
{
    auto colour
        = [](int x, int y) { return qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y + 90) & 255); };
    if (!withMask)
        return Make(width, height, colour);
    return Make(width, height, colour, [](int x, int y) { return (x * 29 + y * 7) & 255; });
}

inline int MaskAt(const Picture& pic, int x, int y)
{
    return pic.Mask().constScanLine(y)[x];
}

// Empty when the two images (same format) are equal within `tolerance` per channel; else where and how they differ.
inline QString Difference(const QImage& a, const QImage& b, int tolerance = 0)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 vs %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    const int bytes = a.depth() / 8;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * bytes; ++x) {
            const int d = std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
            if (d > tolerance)
                return QStringLiteral("pixel (%1, %2) byte %3 differs by %4")
                    .arg(x / bytes)
                    .arg(y)
                    .arg(x % bytes)
                    .arg(d);
        }
    return {};
}

} // namespace PictureFixtures
