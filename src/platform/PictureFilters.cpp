/*
 * Blurs and sharpens a picture by computing one set of weights and handing it to SeparableFilter
 * for the colour and, when blurring, for the mask as well. The picture's longer side is passed
 * along as the limit for the kernel.
 */
#include "platform/PictureFilters.h"

#include "platform/GaussianKernel.h"
#include "platform/SeparableFilter.h"

#include <algorithm>

namespace PictureFilters {
namespace {

// A kernel wider than the picture changes it no more than one as wide as the picture.
int widestHalf(const Picture& picture)
{
    return std::max(picture.Width(), picture.Height());
}

} // namespace

PictureRef Blur(const PictureRef& picture, double radius, double sigma, const CheckPoint& checkPoint)
{
    const Picture& source = Checked(picture);
    const GaussianKernel::Weights weights = GaussianKernel::Blur(radius, sigma, widestHalf(source));
    // A single weight would change nothing. The caller then holds the source itself, so writing to
    // the result would write to the source.
    if (weights.size() <= 1)
        return picture;
    PictureRef result = Picture::FromImage(SeparableFilter::Apply(source.Image(), weights, {}, checkPoint));
    if (source.HasMask())
        result->SetMask(SeparableFilter::Apply(source.Mask(), weights, {}, checkPoint));
    return result;
}

PictureRef Sharpen(const PictureRef& picture, double radius, double sigma, const CheckPoint& checkPoint)
{
    const Picture& source = Checked(picture);
    const GaussianKernel::Sharpening sharpening = GaussianKernel::Sharpen(radius, sigma, widestHalf(source));
    if (sharpening.blur.size() <= 1)
        return picture;
    // Uses a blur kernel too; the keep and subtract factors go with it to combine the blur with
    // the original.
    PictureRef result = Picture::FromImage(SeparableFilter::Apply(source.Image(), sharpening.blur,
        SeparableFilter::Unsharp { sharpening.keep, sharpening.subtract }, checkPoint));
    if (source.HasMask())
        result->SetMask(source.Mask()); // shared until one side changes it
    return result;
}

} // namespace PictureFilters
