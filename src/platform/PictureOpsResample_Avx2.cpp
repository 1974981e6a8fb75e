// The AVX2 build of resampling across a row of RGB32, called only where the processor has AVX2: two target pixels
// at a time, one in each 16-byte half, with the arithmetic of the 16-byte loop. Everything below the target line is
// compiled for AVX2; the headers above it are not, so nothing shared changes.
#include "platform/PixelKernels.h"

#include <QtGlobal>

#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#pragma GCC target("avx2")
#include <immintrin.h>

namespace PictureOps {

// The pixels from 0 on whose every tap lies in the row, two by two; returns how many it made.
int ResampleRowAvx2(
    const uchar* src, uchar* dst, int sourceWidth, int width, int taps, const int* first, const qint32* pairs)
{
    const int perPixel = (taps + 1) / 2;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi32(PixelKernels::kWeightOne / 2);
    int x = 0;
    for (; x + 1 < width && first[x] + taps <= sourceWidth && first[x + 1] + taps <= sourceWidth; x += 2) {
        const uchar* s0 = src + size_t(first[x]) * 4;
        const uchar* s1 = src + size_t(first[x + 1]) * 4;
        const qint32* p0 = pairs + size_t(x) * size_t(perPixel);
        const qint32* p1 = p0 + perPixel;
        __m256i acc = round;
        for (int k = 0; k < taps; k += 2) {
            // Two taps of each pixel; an odd last tap reads one pixel more, which its zero weight leaves out.
            __m128i a, b;
            if (k + 1 < taps) {
                a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0 + k * 4));
                b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s1 + k * 4));
            } else {
                qint32 lastA, lastB;
                std::memcpy(&lastA, s0 + k * 4, 4);
                std::memcpy(&lastB, s1 + k * 4, 4);
                a = _mm_cvtsi32_si128(lastA);
                b = _mm_cvtsi32_si128(lastB);
            }
            const __m256i pixels = _mm256_unpacklo_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), zero);
            const __m256i pair = _mm256_unpacklo_epi16(pixels, _mm256_srli_si256(pixels, 8)); // b0 b1 g0 g1 ...
            const __m256i weights
                = _mm256_blend_epi32(_mm256_set1_epi32(p0[k / 2]), _mm256_set1_epi32(p1[k / 2]), 0xF0);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(pair, weights));
        }
        acc = _mm256_srai_epi32(acc, PixelKernels::kWeightBits);
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(acc, acc), zero);
        const qint32 low = _mm256_cvtsi256_si32(packed);
        const qint32 high = _mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1));
        std::memcpy(dst + size_t(x) * 4, &low, 4);
        std::memcpy(dst + size_t(x + 1) * 4, &high, 4);
    }
    return x;
}

} // namespace PictureOps
#endif
