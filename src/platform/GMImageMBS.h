#pragma once

#include "platform/Picture.h"

#include <memory>

namespace Magick {
class Image;
}

// The kit's GraphicsMagick image class over ImageMagick: made from the colour of a picture (the mask is left
// behind), changed by sharpen, blur and rotate, and copied back as a new picture without a mask. ImageMagick's
// errors become OutOfMemoryException (resource limits) or RuntimeException.
class GMImageMBS
{
public:
    explicit GMImageMBS(const Picture& picture);
    ~GMImageMBS();
    GMImageMBS(const GMImageMBS&) = delete;
    GMImageMBS& operator=(const GMImageMBS&) = delete;

    void sharpen(double radius, double sigma);
    void blur(double radius, double sigma);
    // Corners that a rotation by other than a multiple of 90 degrees adds are white.
    void rotate(double degrees);

    PictureRef CopyPicture() const;

    // Conversions shared with the codecs that go through ImageMagick: RGB32 colour only.
    static Magick::Image ToMagick(const Picture& picture);
    static PictureRef FromMagick(Magick::Image image); // a shallow, shared copy

private:
    std::unique_ptr<Magick::Image> m_image;
};
