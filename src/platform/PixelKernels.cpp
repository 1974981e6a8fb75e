/*
 * Adds two rows of bytes, each multiplied by its own weight, into a row of 32-bit sums: sixteen
 * bytes a turn with SSE2, then the rest one by one.
 */
#include "platform/PixelKernels.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace PixelKernels {

void AccumulateRows(qint32* acc, const uchar* a, const uchar* b, qint32 wa, qint32 wb, int count)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // The multiply-add reads both halves as signed 16-bit numbers, so wa and wb must lie within
    // -32768..32767; a full weight of 16384 fits.
    const __m128i weights = _mm_set1_epi32(int(quint32(quint16(wa)) | (quint32(quint16(wb)) << 16)));
    auto add = [&](int at, __m128i pairs) {
        auto* p = reinterpret_cast<__m128i*>(acc + at);
        _mm_storeu_si128(p, _mm_add_epi32(_mm_loadu_si128(p), _mm_madd_epi16(pairs, weights)));
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i low = _mm_unpacklo_epi8(va, vb), high = _mm_unpackhi_epi8(va, vb); // a0 b0 a1 b1 ...
        add(i, _mm_unpacklo_epi8(low, zero));
        add(i + 4, _mm_unpackhi_epi8(low, zero));
        add(i + 8, _mm_unpacklo_epi8(high, zero));
        add(i + 12, _mm_unpackhi_epi8(high, zero));
    }
#endif
    for (; i < count; ++i)
        acc[i] += wa * a[i] + wb * b[i];
}

} // namespace PixelKernels
