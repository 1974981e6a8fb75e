// The AVX2 build of SymmetricRows' vector loop, called only where the processor has AVX2. Everything defined
// below the target line is compiled for AVX2; the headers above it are not, so nothing shared changes.
#include "platform/PixelKernels.h"
#include "platform/SymmetricRows.h"

#if defined(__SSE2__) && defined(__x86_64__)
#pragma GCC target("avx2")
#include <immintrin.h>

namespace {

struct V
{
    using R = __m256i;
    static constexpr int kBytes = 32;
    static R Zero() { return _mm256_setzero_si256(); }
    static R Set1(int v) { return _mm256_set1_epi32(v); }
    static R Load(const uchar* p) { return _mm256_loadu_si256(reinterpret_cast<const R*>(p)); }
    static void Store(uchar* p, R v) { _mm256_storeu_si256(reinterpret_cast<R*>(p), v); }
    // Unpacking and packing work within each 16-byte half, and undo each other there: the order holds.
    static R UnpackLo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
    static R UnpackHi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
    static R UnpackLo16(R a, R b) { return _mm256_unpacklo_epi16(a, b); }
    static R UnpackHi16(R a, R b) { return _mm256_unpackhi_epi16(a, b); }
    static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R Add32(R a, R b) { return _mm256_add_epi32(a, b); }
    static R Madd(R a, R b) { return _mm256_madd_epi16(a, b); }
    static R Srai32(R a, int n) { return _mm256_srai_epi32(a, n); }
    static R Slli16(R a, int n) { return _mm256_slli_epi16(a, n); }
    static R Packs32(R a, R b) { return _mm256_packs_epi32(a, b); }
    static R Packus16(R a, R b) { return _mm256_packus_epi16(a, b); }
    static R Or(R a, R b) { return _mm256_or_si256(a, b); }
};

} // namespace

#include "platform/SymmetricRowsBlocks.h"

namespace SymmetricRows {

int RunBlocksAvx2(const uchar* const* rows, const Folded& kernel, int bytes, uchar* out, const uchar* in,
    const UnsharpFixed* unsharp, bool rgb)
{
    return runBlocks<V>(rows, kernel, bytes, out, in, unsharp, rgb);
}

int RunWeightedBlocksAvx2(const uchar* const* rows, const qint32* pairs, int taps, int bytes, uchar* out)
{
    return runWeightedBlocks<V>(rows, pairs, taps, bytes, out);
}

} // namespace SymmetricRows
#endif
