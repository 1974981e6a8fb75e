#pragma once

#include <QtGlobal>

// Fixed-point building blocks shared by the separable filters (resampling, blur, sharpen): 8-bit samples, weights
// with 14 fraction bits that sum exactly to kWeightOne.
namespace PixelKernels {

constexpr int kWeightBits = 14;
constexpr qint32 kWeightOne = 1 << kWeightBits;

// An accumulated sum of weighted samples, rounded back to a byte and clipped.
inline uchar ToByte(qint32 acc)
{
    const qint32 v = (acc + (kWeightOne / 2)) >> kWeightBits;
    return uchar(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace PixelKernels
