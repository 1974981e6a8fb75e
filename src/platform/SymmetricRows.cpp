/*
 * Sums weighted bytes from several row pointers into one output row. Run and RunWeighted let
 * vector blocks do the front of the row, then finish byte by byte from where the blocks stopped.
 * The AVX2 blocks are used when the processor has them and they are allowed, otherwise the SSE2
 * blocks, or none on other machines. Fold prepares the weight pairs for the blocks; the byte loops
 * read the plain weights.
 */
#include "platform/SymmetricRows.h"

#include "platform/PixelKernels.h"

#include <algorithm>
#include <atomic>

#ifdef __SSE2__
#include <emmintrin.h>

namespace {

struct V
{
    using R = __m128i;
    static constexpr int kBytes = 16;
    static R Zero() { return _mm_setzero_si128(); }
    static R Set1(int v) { return _mm_set1_epi32(v); }
    // Unaligned loads and stores, because rows may start at any address: the sideways filter
    // passes pointers one pixel apart.
    static R Load(const uchar* p) { return _mm_loadu_si128(reinterpret_cast<const R*>(p)); }
    static void Store(uchar* p, R v) { _mm_storeu_si128(reinterpret_cast<R*>(p), v); }
    static R UnpackLo8(R a, R b) { return _mm_unpacklo_epi8(a, b); }
    static R UnpackHi8(R a, R b) { return _mm_unpackhi_epi8(a, b); }
    static R UnpackLo16(R a, R b) { return _mm_unpacklo_epi16(a, b); }
    static R UnpackHi16(R a, R b) { return _mm_unpackhi_epi16(a, b); }
    static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
    // Multiplies eight signed 16-bit pairs and adds neighbours into four 32-bit sums, so one step
    // applies two weights.
    static R Madd(R a, R b) { return _mm_madd_epi16(a, b); }
    static R Srai32(R a, int n) { return _mm_srai_epi32(a, n); }
    static R Slli16(R a, int n) { return _mm_slli_epi16(a, n); }
    static R Packs32(R a, R b) { return _mm_packs_epi32(a, b); }
    static R Packus16(R a, R b) { return _mm_packus_epi16(a, b); }
    static R Or(R a, R b) { return _mm_or_si128(a, b); }
};

} // namespace

#include "platform/SymmetricRowsBlocks.h"
#endif

namespace SymmetricRows {

#if defined(__SSE2__) && defined(__x86_64__)
int RunBlocksAvx2(const uchar* const* rows, const Folded& kernel, int bytes, uchar* out, const uchar* in,
    const UnsharpFixed* unsharp, bool rgb); // SymmetricRows_Avx2.cpp
int RunWeightedBlocksAvx2(const uchar* const* rows, const qint32* pairs, int taps, int bytes, uchar* out);
#endif

namespace {

std::atomic<bool> wideAllowed { true };

// One output byte from its sum: the filtered byte, or the unsharp combination with the source byte.
uchar finish(qint32 acc, const uchar* in, int i, const std::optional<UnsharpFixed>& unsharp, bool rgb)
{
    if (!unsharp)
        return PixelKernels::ToByte(acc);
    // The fourth byte of a pixel is set to full instead of being sharpened. Since i counts from
    // the start of out, out must begin on a pixel.
    if (rgb && (i & 3) == 3)
        return 255;
    const qint32 filtered = (acc + 64) >> 7; // 7 fraction bits
    // keep has 12 fraction bits and gains 7 from the 128, matching subtract times filtered; 1 <<
    // 18 is one half, for rounding. With keep 8192 (2.0), subtract 4096 (1.0), source 100 and
    // filtered 10240 (80.0) the result is 120. The products are 32-bit, so a keep beyond about 16
    // could overflow.
    return uchar(std::clamp((unsharp->keep * in[i] * 128 - unsharp->subtract * filtered + (1 << 18)) >> 19, 0, 255));
}

} // namespace

bool WideVectors()
{
#if defined(__SSE2__) && defined(__x86_64__)
    // The processor is asked once, the switch on each call, so AllowWideVectors takes effect from
    // the next row.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

namespace {

int runBlocksHere(const uchar* const* rows, const Folded& kernel, int bytes, uchar* out, const uchar* in,
    const UnsharpFixed* unsharp, bool rgb)
{
#if defined(__SSE2__) && defined(__x86_64__)
    if (WideVectors())
        return RunBlocksAvx2(rows, kernel, bytes, out, in, unsharp, rgb);
#endif
#ifdef __SSE2__
    return runBlocks<V>(rows, kernel, bytes, out, in, unsharp, rgb);
#else
    // No bytes done: the caller's loop does the whole row.
    return 0;
#endif
}

} // namespace

Folded Fold(const GaussianKernel::Weights& weights)
{
    Folded folded { weights, {} };
    // Five weights give three terms and the pairs (w0, w1) and (w2, 0). The second half of the
    // weights is not looked at here, so it must mirror the first.
    const size_t terms = weights.size() / 2 + 1; // the term weights are the first half and the centre
    for (size_t t = 0; t < terms; t += 2) {
        folded.pairs.push_back(PixelKernels::WeightPair(weights[t], t + 1 < terms ? weights[t + 1] : 0));
    }
    return folded;
}

void AllowWideVectors(bool allow)
{
    wideAllowed = allow;
}

void Run(const uchar* const* rows, const Folded& kernel, int bytes, uchar* out, const uchar* in,
    const std::optional<UnsharpFixed>& unsharp, bool rgb)
{
    // The blocks return how many bytes they finished. In the loop below, in is read only with an
    // unsharp mask, so it may be null without one.
    int i = runBlocksHere(rows, kernel, bytes, out, in, unsharp ? &*unsharp : nullptr, rgb);
    const int taps = int(kernel.weights.size());
    for (; i < bytes; ++i) {
        qint32 acc = 0;
        for (int k = 0; k < taps; ++k)
            acc += kernel.weights[size_t(k)] * rows[k][i];
        out[i] = finish(acc, in, i, unsharp, rgb);
    }
}

// The blocks take pairs and the byte loop takes weights, so both must describe the same kernel, or
// the end of a row would differ from its front.
void RunWeighted(const uchar* const* rows, const qint32* weights, const qint32* pairs, int taps, int bytes, uchar* out)
{
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (WideVectors())
        i = RunWeightedBlocksAvx2(rows, pairs, taps, bytes, out);
    else
#endif
#ifdef __SSE2__
        i = runWeightedBlocks<V>(rows, pairs, taps, bytes, out);
#endif
    for (; i < bytes; ++i) {
        qint32 acc = 0;
        for (int k = 0; k < taps; ++k)
            acc += weights[k] * rows[k][i];
        out[i] = PixelKernels::ToByte(acc);
    }
}

} // namespace SymmetricRows
