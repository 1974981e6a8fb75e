#pragma once

#include "platform/Picture.h"

namespace BenchPhotos {

// A photograph-like picture: smooth gradients with fine noise, so that no codec gets an easy ride; the seed varies
// the noise.
inline PictureRef MakePhoto(int width, int height, quint32 seed = 1)
{
    PictureRef pic = Picture::New(width, height);
    for (int y = 0; y < height; ++y) {
        auto* px = reinterpret_cast<QRgb*>(pic->Image().scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            px[x] = qRgb(qBound(0, x * 255 / width + noise, 255), qBound(0, y * 255 / height + noise, 255),
                qBound(0, (x + y) * 255 / (width + height) - noise, 255));
        }
    }
    return pic;
}

} // namespace BenchPhotos
