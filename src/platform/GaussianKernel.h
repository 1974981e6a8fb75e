#pragma once

#include <QtGlobal>

#include <vector>

// The Gaussian kernels of blur and sharpen, with ImageMagick's meaning of radius and sigma: a radius of 0 picks the
// narrowest width whose outermost weight still shows at 16 bits per sample. Every width is bounded by `maxHalf`
// taps either side (what can still change a picture of that size), so that no radius or sigma can make a kernel
// larger than the picture or a width search run for minutes.
namespace GaussianKernel {

// The width a one-dimensional blur picks (odd, at least 1).
int OptimalWidth1D(double radius, double sigma, int maxHalf);
// The width the two-dimensional sharpen picks (odd, at least 1).
int OptimalWidth2D(double radius, double sigma, int maxHalf);

// Symmetric weights (odd count) in PixelKernels fixed point, summing exactly to kWeightOne; outer weights that
// round to nothing are left off, so the cost follows what the kernel can change.
using Weights = std::vector<qint32>;

// One pass of a blur: ImageMagick's blur kernel, a Gaussian sampled three times per tap and normalised.
Weights Blur(double radius, double sigma, int maxHalf);

// Sharpen as an unsharp combination of the picture and its Gaussian blur: out = keep x in - subtract x blur(in).
struct Sharpening
{
    Weights blur; // one pass of the blur, applied across and down
    double keep = 1;
    double subtract = 0;
};
Sharpening Sharpen(double radius, double sigma, int maxHalf);

} // namespace GaussianKernel
