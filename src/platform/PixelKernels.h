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

// Two weights in the 16-bit halves of one word, `a` low: what a multiply-add of byte pairs (a's, b's) takes.
constexpr qint32 WeightPair(qint32 a, qint32 b)
{
    return qint32(quint32(quint16(a)) | (quint32(quint16(b)) << 16));
}

} // namespace PixelKernels
