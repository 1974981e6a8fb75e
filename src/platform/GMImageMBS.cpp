#include "platform/GMImageMBS.h"

#include "platform/Exceptions.h"
#include "platform/MagickSetup.h"
#include "platform/PictureOps.h"

#include <Magick++.h>

namespace {

// Runs an ImageMagick call, turning its exceptions into the framework's.
template <typename Fn> auto guarded(Fn&& fn)
{
    try {
        return fn();
    } catch (const Magick::ErrorResourceLimit& e) {
        throw OutOfMemoryException(QString::fromLocal8Bit(e.what()));
    } catch (const Magick::Exception& e) {
        throw RuntimeException(QString::fromLocal8Bit(e.what()));
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryException("Out of memory in ImageMagick");
    }
}

} // namespace

Magick::Image GMImageMBS::ToMagick(const Picture& picture)
{
    MagickSetup::Initialize();
    const QImage& colour = picture.Image();
    return guarded([&] {
        // RGB32 is B, G, R, unused on a little-endian machine; "P" skips the unused byte.
        Magick::Image image(
            size_t(colour.width()), size_t(colour.height()), "BGRP", Magick::CharPixel, colour.constBits());
        image.matte(false);
        return image;
    });
}

PictureRef GMImageMBS::FromMagick(Magick::Image image)
{
    const int width = int(image.columns()), height = int(image.rows());
    QImage colour = PictureOps::NewImage(width, height, QImage::Format_RGB32);
    guarded([&] {
        // Without an alpha channel ImageMagick writes "A" as opaque, which RGB32 expects.
        image.write(0, 0, size_t(width), size_t(height), "BGRA", Magick::CharPixel, colour.bits());
        return 0;
    });
    return Picture::FromImage(std::move(colour));
}

GMImageMBS::GMImageMBS(const Picture& picture)
    : m_image(std::make_unique<Magick::Image>(ToMagick(picture)))
{
}

GMImageMBS::~GMImageMBS() = default;

void GMImageMBS::sharpen(double radius, double sigma)
{
    guarded([&] {
        m_image->sharpen(radius, sigma);
        return 0;
    });
}

void GMImageMBS::blur(double radius, double sigma)
{
    guarded([&] {
        m_image->blur(radius, sigma);
        return 0;
    });
}

void GMImageMBS::rotate(double degrees)
{
    guarded([&] {
        m_image->backgroundColor(Magick::Color("white"));
        m_image->rotate(degrees);
        return 0;
    });
}

PictureRef GMImageMBS::CopyPicture() const
{
    return FromMagick(*m_image);
}
