#pragma once

#include "platform/MagickSetup.h"

#include <Magick++.h>
#include <QString>

#include <vector>

// What ImageMagick makes of a GIF file, frame by frame: the independent reader that the written files must satisfy.
namespace GifTestSupport {

struct MagickFrame
{
    size_t delay = 0; // hundredths of a second
    int dispose = 0; // ImageMagick's DisposeType: 0 undefined, 1 none, 2 background, 3 previous
    ssize_t left = 0;
    ssize_t top = 0;
    size_t width = 0;
    size_t height = 0;
    size_t screenWidth = 0;
    size_t screenHeight = 0;
    size_t iterations = 0;
    size_t colors = 0;
    bool matte = false; // has transparency
};

inline std::vector<MagickFrame> ReadWithMagick(const QString& path)
{
    MagickSetup::Initialize();
    std::vector<Magick::Image> images;
    Magick::readImages(&images, path.toStdString());
    std::vector<MagickFrame> frames;
    for (const Magick::Image& image : images) {
        const Magick::Geometry page = image.page();
        frames.push_back({ image.animationDelay(), int(image.gifDisposeMethod()), page.xOff(), page.yOff(),
            image.columns(), image.rows(), page.width(), page.height(), image.animationIterations(),
            image.colorMapSize(), image.matte() });
    }
    return frames;
}

} // namespace GifTestSupport
