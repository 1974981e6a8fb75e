#pragma once

#include "platform/GaussianKernel.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// The inner loop of the separable filters: out[i] = sum over k of w[k] x rows[k][i] for a symmetric kernel w, in
// PixelKernels fixed point. The same loop serves both passes: across a row the "rows" are the padded row shifted
// by one pixel per tap. Mirrored taps are added before they are weighted, which halves the multiplies, and the
// loop uses the widest vectors the processor has.
namespace SymmetricRows {

// Unsharp factors in 12-bit fixed point: out = keep x source - subtract x filtered.
struct UnsharpFixed
{
    qint32 keep = 0;
    qint32 subtract = 0;
};

// The kernel folded onto its centre: term j < half weighs rows j and taps-1-j, term half the centre row; the
// terms' weights go two by two into the 16-bit halves of `pairs`.
struct Folded
{
    GaussianKernel::Weights weights;
    std::vector<qint32> pairs;
};
Folded Fold(const GaussianKernel::Weights& weights);

// `rows` holds one pointer per tap, each to `bytes` readable bytes. With `unsharp`, `in` is the source row the
// result is combined with; `rgb` keeps every fourth byte (alpha) at 255 then.
void Run(const uchar* const* rows, const Folded& kernel, int bytes, uchar* out, const uchar* in,
    const std::optional<UnsharpFixed>& unsharp, bool rgb);

// out[i] = the sum over k of weights[k] x rows[k][i] for any kernel, rounded as PixelKernels::ToByte does: the
// vertical pass of resampling. `pairs` holds the weights two by two (PixelKernels::WeightPair), an odd last one
// with 0.
void RunWeighted(const uchar* const* rows, const qint32* weights, const qint32* pairs, int taps, int bytes, uchar* out);

// Whether the pixel loops (these, resampling's across a row) may use vectors wider than 16 bytes where the processor
// has them; tests turn it off to check the narrow loops too. WideVectors: whether they do now.
void AllowWideVectors(bool allow);
bool WideVectors();

} // namespace SymmetricRows
