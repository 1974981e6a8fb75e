#pragma once

#include "platform/Picture.h"

#include <QSize>

#include <functional>

// Sharpen, blur and rotate with ImageMagick's meaning of radius, sigma and angle, on 8-bit pictures over all cores.
// Each returns a new picture (or the source itself when nothing changes) and keeps the transparency: blur blurs the
// mask with the colour, sharpen keeps the mask as it is, rotate turns it with the colour. Radius and sigma are
// bounded to what can change a picture of the source's size. `checkPoint` is called from the worker threads
// between rows; it may throw to abandon the filter.
namespace PictureFilters {

using CheckPoint = std::function<void()>;

PictureRef Blur(const PictureRef& picture, double radius, double sigma, const CheckPoint& checkPoint = {});
// radius 0 picks the radius from sigma.
PictureRef Sharpen(const PictureRef& picture, double radius, double sigma, const CheckPoint& checkPoint = {});
// Clockwise. Multiples of 90 degrees turn the pixels exactly; other angles give the bounding size ImageMagick gives,
// sampled bilinearly, the new corners white (and transparent when the picture has a mask).
PictureRef Rotate(const PictureRef& picture, double degrees, const CheckPoint& checkPoint = {});
// The size Rotate gives a picture of `source` size, known without the picture.
QSize RotatedSize(QSize source, double degrees);

} // namespace PictureFilters
