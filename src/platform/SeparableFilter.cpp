#include "platform/SeparableFilter.h"

#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"
#include "platform/PixelKernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace SeparableFilter {
namespace {

using GaussianKernel::Weights;
using PixelKernels::kWeightBits;
using PixelKernels::kWeightOne;
using PixelKernels::ToByte;

constexpr int kStripPixels = 256; // columns per strip of the down pass
constexpr int kRowsPerCheck = 16;

void check(const CheckPoint& checkPoint)
{
    if (checkPoint)
        checkPoint();
}

// One row across: `padded` holds the row with `half` edge pixels repeated on each side, and one spare pixel.
template <int Channels> void filterRow(const uchar* padded, uchar* dst, int width, const Weights& w)
{
    const int taps = int(w.size());
    for (int x = 0; x < width; ++x) {
        const uchar* s = padded + size_t(x) * Channels;
        for (int c = 0; c < Channels; ++c) {
            qint32 acc = 0;
            for (int k = 0; k < taps; ++k)
                acc += w[size_t(k)] * s[k * Channels + c];
            dst[x * Channels + c] = ToByte(acc);
        }
    }
}

#ifdef __SSE2__
// The four channels of RGB32 at once, two taps per multiply-add; the same arithmetic as the generic row.
template <> void filterRow<4>(const uchar* padded, uchar* dst, int width, const Weights& w)
{
    const int pairs = int(w.size() + 1) / 2;
    std::vector<qint32> weightPairs(static_cast<size_t>(pairs)); // two 16-bit weights in each
    for (int p = 0; p < pairs; ++p) {
        const qint32 a = w[size_t(2 * p)], b = 2 * p + 1 < int(w.size()) ? w[size_t(2 * p + 1)] : 0;
        weightPairs[size_t(p)] = qint32(quint32(quint16(a)) | (quint32(quint16(b)) << 16));
    }
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < width; ++x) {
        const uchar* s = padded + size_t(x) * 4;
        __m128i acc = _mm_set1_epi32(kWeightOne / 2);
        for (int p = 0; p < pairs; ++p) {
            const __m128i pixels
                = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + p * 8)), zero);
            const __m128i mixed = _mm_unpacklo_epi16(pixels, _mm_srli_si128(pixels, 8)); // b0 b1 g0 g1 r0 r1 a0 a1
            acc = _mm_add_epi32(acc, _mm_madd_epi16(mixed, _mm_set1_epi32(weightPairs[size_t(p)])));
        }
        acc = _mm_srai_epi32(acc, kWeightBits);
        const qint32 packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(acc, acc), zero));
        std::memcpy(dst + size_t(x) * 4, &packed, 4);
    }
}
#endif

template <int Channels>
void filterAcross(const QImage& source, QImage& target, const Weights& w, const CheckPoint& checkPoint)
{
    const int width = source.width(), half = int(w.size()) / 2;
    const PictureOps::WritableRows targetRows(target);
    parallelRows(
        source.height(),
        [&](int y0, int y1) {
            std::vector<uchar> padded(size_t(width + 2 * half + 1) * Channels, 0);
            for (int y = y0; y < y1; ++y) {
                check(checkPoint);
                const uchar* row = source.constScanLine(y);
                std::memcpy(padded.data() + size_t(half) * Channels, row, size_t(width) * Channels);
                for (int i = 0; i < half; ++i) {
                    std::memcpy(padded.data() + size_t(i) * Channels, row, Channels);
                    std::memcpy(padded.data() + size_t(half + width + i) * Channels,
                        row + size_t(width - 1) * Channels, Channels);
                }
                filterRow<Channels>(padded.data(), targetRows[y], width, w);
            }
        },
        qint64(width) * qint64(w.size()));
}

// The unsharp factors in 12-bit fixed point.
struct UnsharpFixed
{
    qint32 keep = 0;
    qint32 subtract = 0;
};

// One output value from the down pass's sum: the filtered byte, or the unsharp combination with the source byte.
inline uchar finish(qint32 acc, const uchar* in, int i, const std::optional<UnsharpFixed>& unsharp, bool rgb)
{
    if (!unsharp)
        return ToByte(acc);
    if (rgb && (i & 3) == 3)
        return 255;
    const qint32 filtered = (acc + 64) >> 7; // 7 fraction bits
    return uchar(std::clamp((unsharp->keep * in[i] * 128 - unsharp->subtract * filtered + (1 << 18)) >> 19, 0, 255));
}

// One row of the down pass: out[i] = sum over k of w[k] x rows[k][i], then finished as above. `pairs` holds the
// weights two by two as 16-bit halves.
void downRow(const uchar* const* rows, const Weights& w, const std::vector<qint32>& pairs, int bytes, uchar* out,
    const uchar* in, const std::optional<UnsharpFixed>& unsharp, bool rgb)
{
    const int taps = int(w.size());
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = rgb ? _mm_set1_epi32(int(0xFF000000u)) : zero;
    const __m128i mixWeights = unsharp ? _mm_set1_epi32(int(quint32(quint16(unsharp->keep))
                                             | (quint32(quint16(qint16(-unsharp->subtract))) << 16)))
                                       : zero;
    for (; i + 16 <= bytes; i += 16) {
        __m128i acc[4] = { zero, zero, zero, zero };
        for (int k = 0; k < taps; k += 2) {
            const __m128i weights = _mm_set1_epi32(pairs[size_t(k / 2)]);
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1 < taps ? k + 1 : k] + i));
            const __m128i low = _mm_unpacklo_epi8(va, vb), high = _mm_unpackhi_epi8(va, vb); // a0 b0 a1 b1 ...
            acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weights));
            acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weights));
            acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weights));
            acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weights));
        }
        __m128i result[4];
        if (!unsharp) {
            const __m128i round = _mm_set1_epi32(kWeightOne / 2);
            for (int j = 0; j < 4; ++j)
                result[j] = _mm_srai_epi32(_mm_add_epi32(acc[j], round), kWeightBits);
        } else {
            const __m128i round7 = _mm_set1_epi32(64), round19 = _mm_set1_epi32(1 << 18);
            for (int j = 0; j < 4; ++j)
                acc[j] = _mm_srai_epi32(_mm_add_epi32(acc[j], round7), 7);
            const __m128i filtered[2] = { _mm_packs_epi32(acc[0], acc[1]), _mm_packs_epi32(acc[2], acc[3]) };
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i scaled[2] = { _mm_slli_epi16(_mm_unpacklo_epi8(source, zero), 7),
                _mm_slli_epi16(_mm_unpackhi_epi8(source, zero), 7) };
            for (int j = 0; j < 4; ++j) {
                const __m128i pair = j % 2 ? _mm_unpackhi_epi16(scaled[j / 2], filtered[j / 2])
                                           : _mm_unpacklo_epi16(scaled[j / 2], filtered[j / 2]);
                result[j] = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pair, mixWeights), round19), 19);
            }
        }
        const __m128i bytes16 = _mm_packus_epi16(
            _mm_packs_epi32(result[0], result[1]), _mm_packs_epi32(result[2], result[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), unsharp ? _mm_or_si128(bytes16, alpha) : bytes16);
    }
#endif
    for (; i < bytes; ++i) {
        qint32 acc = 0;
        for (int k = 0; k < taps; ++k)
            acc += w[size_t(k)] * rows[k][i];
        out[i] = finish(acc, in, i, unsharp, rgb);
    }
}

void filterDown(QImage& image, const QImage& source, const Weights& w, const std::optional<Unsharp>& unsharp,
    const CheckPoint& checkPoint)
{
    const int height = image.height(), channels = image.depth() / 8, half = int(w.size()) / 2;
    const int strips = (image.width() + kStripPixels - 1) / kStripPixels;
    const bool rgb = channels == 4;
    std::optional<UnsharpFixed> fixed;
    if (unsharp)
        fixed = UnsharpFixed { qint32(std::lround(unsharp->keep * 4096)), qint32(std::lround(unsharp->subtract * 4096)) };
    std::vector<qint32> pairs;
    for (size_t k = 0; k < w.size(); k += 2)
        pairs.push_back(qint32(quint32(quint16(w[k])) | (quint32(quint16(k + 1 < w.size() ? w[k + 1] : 0)) << 16)));
    const PictureOps::WritableRows rows(image);
    parallelRows(
        strips,
        [&](int s0, int s1) {
            // The rows of one strip, kept while this pass overwrites them in the image: row k sits in slot k mod n.
            const int ringRows = std::min(2 * half + 1, height), slotBytes = kStripPixels * channels;
            std::vector<uchar> ringData(size_t(ringRows) * size_t(slotBytes));
            auto ring = [&](int row) { return ringData.data() + size_t(row % ringRows) * size_t(slotBytes); };
            std::vector<const uchar*> taps(w.size());
            for (int strip = s0; strip < s1; ++strip) {
                const size_t offset = size_t(strip) * kStripPixels * size_t(channels);
                const int bytes = std::min(kStripPixels, image.width() - strip * kStripPixels) * channels;
                auto load = [&](int row) { std::memcpy(ring(row), rows[row] + offset, size_t(bytes)); };
                int loaded = std::min(half, height - 1);
                for (int row = 0; row <= loaded; ++row)
                    load(row);
                for (int y = 0; y < height; ++y) {
                    if (y % kRowsPerCheck == 0)
                        check(checkPoint);
                    for (; loaded < std::min(y + half, height - 1);)
                        load(++loaded);
                    for (int k = 0; k < int(w.size()); ++k)
                        taps[size_t(k)] = ring(std::clamp(y - half + k, 0, height - 1));
                    downRow(taps.data(), w, pairs, bytes, rows[y] + offset,
                        unsharp ? source.constScanLine(y) + offset : nullptr, fixed, rgb);
                }
            }
        },
        qint64(kStripPixels) * height * qint64(w.size()));
}

} // namespace

QImage Apply(const QImage& source, const Weights& weights, std::optional<Unsharp> unsharp,
    const CheckPoint& checkPoint)
{
    QImage target = PictureOps::NewImage(source.width(), source.height(), source.format());
    if (source.format() == QImage::Format_Grayscale8)
        filterAcross<1>(source, target, weights, checkPoint);
    else
        filterAcross<4>(source, target, weights, checkPoint);
    filterDown(target, source, weights, unsharp, checkPoint);
    return target;
}

} // namespace SeparableFilter
