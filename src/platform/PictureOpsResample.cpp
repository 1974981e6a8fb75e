// Resampling: a separable filter with weights computed once per call, horizontal pass then vertical pass, each
// parallel over rows, on 8-bit data with 14-bit fixed-point weights.
#include "platform/Exceptions.h"
#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"
#include "platform/PixelKernels.h"
#include "platform/SymmetricRows.h"

#include <QtMath>

#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace PictureOps {

#if defined(__SSE2__) && defined(__x86_64__)
int ResampleRowAvx2(const uchar* src, uchar* dst, int sourceWidth, int width, int taps, const int* first,
    const qint32* pairs); // PictureOpsResample_Avx2.cpp
#endif

namespace {

using PixelKernels::kWeightBits;
using PixelKernels::kWeightOne;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    x *= M_PI;
    return std::sin(x) / x;
}

double filterValue(Resample filter, double x)
{
    x = std::abs(x);
    if (filter == Resample::Lanczos3)
        return x < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
    return x < 1.0 ? 1.0 - x : 0.0; // triangle
}

double filterSupport(Resample filter)
{
    return filter == Resample::Lanczos3 ? 3.0 : 1.0;
}

// For every target index: the first source index and `taps` weights (zero-padded), summing exactly to kWeightOne;
// and the weights two by two in the 16-bit halves of `pairs`, (taps + 1) / 2 of them per index.
struct Weights
{
    int taps = 0;
    std::vector<int> first;
    std::vector<qint32> weight;
    std::vector<qint32> pairs;
};

void pairWeights(Weights& w)
{
    const int perIndex = (w.taps + 1) / 2;
    w.pairs.resize(w.first.size() * size_t(perIndex));
    for (size_t i = 0; i < w.first.size(); ++i)
        for (int k = 0; k < w.taps; k += 2) {
            const qint32 a = w.weight[i * size_t(w.taps) + size_t(k)];
            const qint32 b = k + 1 < w.taps ? w.weight[i * size_t(w.taps) + size_t(k) + 1] : 0;
            w.pairs[i * size_t(perIndex) + size_t(k / 2)] = PixelKernels::WeightPair(a, b);
        }
}

Weights computeWeights(int sourceSize, int targetSize, Resample filter)
{
    const double scale = double(targetSize) / sourceSize;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0; // widen the kernel when shrinking
    const double support = filterSupport(filter) * stretch;
    Weights w;
    w.taps = int(std::ceil(support)) * 2 + 1;
    w.first.resize(size_t(targetSize));
    w.weight.assign(size_t(targetSize) * size_t(w.taps), 0);
    std::vector<double> raw(size_t(w.taps));
    for (int i = 0; i < targetSize; ++i) {
        const double center = (i + 0.5) / scale;
        int lo = std::max(0, int(std::floor(center - support)));
        const int hi = std::min(sourceSize, int(std::ceil(center + support)));
        lo = std::max(0, std::min(lo, hi - w.taps));
        double sum = 0;
        int count = 0;
        for (int j = lo; j < hi && count < w.taps; ++j, ++count) {
            raw[size_t(count)] = filterValue(filter, (j + 0.5 - center) / stretch);
            sum += raw[size_t(count)];
        }
        qint32* out = &w.weight[size_t(i) * size_t(w.taps)];
        w.first[size_t(i)] = lo;
        if (sum <= 0.0) { // only at degenerate edges: take the nearest source pixel
            w.first[size_t(i)] = std::min(sourceSize - 1, int(center));
            out[0] = kWeightOne;
            continue;
        }
        int total = 0, largest = 0;
        for (int k = 0; k < count; ++k) {
            out[k] = qint32(std::lround(raw[size_t(k)] / sum * kWeightOne));
            total += out[k];
            if (out[k] > out[largest])
                largest = k;
        }
        out[largest] += kWeightOne - total; // exact unit sum: flat areas stay exactly flat
    }
    pairWeights(w);
    return w;
}

using PixelKernels::ToByte;

int channelsOf(const QImage& image)
{
    return image.format() == QImage::Format_Grayscale8 ? 1 : 4;
}

template <int Channels> void resampleRow(const uchar* src, uchar* dst, int sourceWidth, int width, const Weights& w)
{
    for (int x = 0; x < width; ++x) {
        const qint32* wt = &w.weight[size_t(x) * size_t(w.taps)];
        const int first = w.first[size_t(x)];
        const uchar* s = src + size_t(first) * Channels;
        const int taps = std::min(w.taps, sourceWidth - first);
        qint32 acc[Channels] = {};
        for (int k = 0; k < taps; ++k)
            for (int c = 0; c < Channels; ++c)
                acc[c] += wt[k] * s[k * Channels + c];
        for (int c = 0; c < Channels; ++c)
            dst[x * Channels + c] = ToByte(acc[c]);
    }
}

#ifdef __SSE2__
// The four channels of RGB32 at once, two taps per multiply-add; the same arithmetic as the generic row. Where the
// processor has AVX2, two pixels at a time up to the pixels at the right edge, which read fewer taps.
template <> void resampleRow<4>(const uchar* src, uchar* dst, int sourceWidth, int width, const Weights& w)
{
    const int perPixel = (w.taps + 1) / 2;
    int x = 0;
#ifdef __x86_64__
    if (SymmetricRows::WideVectors())
        x = ResampleRowAvx2(src, dst, sourceWidth, width, w.taps, w.first.data(), w.pairs.data());
#endif
    const __m128i zero = _mm_setzero_si128();
    for (; x < width; ++x) {
        const qint32* pairs = &w.pairs[size_t(x) * size_t(perPixel)];
        const qint32* wt = &w.weight[size_t(x) * size_t(w.taps)];
        const int first = w.first[size_t(x)];
        const uchar* s = src + size_t(first) * 4;
        const int taps = std::min(w.taps, sourceWidth - first);
        __m128i acc = _mm_set1_epi32(kWeightOne / 2);
        int k = 0;
        for (; k + 1 < taps; k += 2) {
            const __m128i pixels
                = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + k * 4)), zero);
            const __m128i pair = _mm_unpacklo_epi16(pixels, _mm_srli_si128(pixels, 8)); // b0 b1 g0 g1 r0 r1 a0 a1
            acc = _mm_add_epi32(acc, _mm_madd_epi16(pair, _mm_set1_epi32(pairs[k / 2])));
        }
        if (k < taps) {
            qint32 last;
            std::memcpy(&last, s + k * 4, 4);
            const __m128i pixel = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(last), zero), zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(pixel, _mm_set1_epi32(PixelKernels::WeightPair(wt[k], 0))));
        }
        acc = _mm_srai_epi32(acc, kWeightBits);
        const qint32 packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(acc, acc), zero));
        std::memcpy(dst + size_t(x) * 4, &packed, 4);
    }
}
#endif

QImage resampleRows(const QImage& source, int width, Resample filter)
{
    const Weights w = computeWeights(source.width(), width, filter);
    QImage target = NewImage(width, source.height(), source.format());
    const bool grey = channelsOf(source) == 1;
    const WritableRows targetRows(target);
    parallelRows(
        source.height(),
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                if (grey)
                    resampleRow<1>(source.constScanLine(y), targetRows[y], source.width(), width, w);
                else
                    resampleRow<4>(source.constScanLine(y), targetRows[y], source.width(), width, w);
            }
        },
        qint64(width) * w.taps);
    return target;
}

// The source rows that target row y of a vertical pass reads: [first, first + count).
int firstRowOf(const Weights& w, int y)
{
    return w.first[size_t(y)];
}
int rowCountOf(const Weights& w, int y, int sourceHeight)
{
    return std::min(w.taps, sourceHeight - w.first[size_t(y)]);
}

// Target row y of a vertical pass, from the source rows `rowAt` gives; `rows` has room for a pointer per tap.
template <class RowAt>
void resampleColumnRow(
    const uchar** rows, RowAt&& rowAt, uchar* dst, int y, int sourceHeight, int rowBytes, const Weights& w)
{
    const int first = firstRowOf(w, y);
    const int taps = rowCountOf(w, y, sourceHeight);
    for (int k = 0; k < taps; ++k)
        rows[k] = rowAt(first + k);
    // The weights past a short row count at the edge are zero, so the pairs made for every tap serve.
    SymmetricRows::RunWeighted(rows, &w.weight[size_t(y) * size_t(w.taps)],
        &w.pairs[size_t(y) * size_t((w.taps + 1) / 2)], taps, rowBytes, dst);
}

QImage resampleColumns(const QImage& source, int height, Resample filter)
{
    const Weights w = computeWeights(source.height(), height, filter);
    QImage target = NewImage(source.width(), height, source.format());
    const int rowBytes = source.width() * channelsOf(source);
    const WritableRows targetRows(target);
    parallelRows(
        height,
        [&](int y0, int y1) {
            std::vector<const uchar*> rows(size_t(w.taps));
            for (int y = y0; y < y1; ++y)
                resampleColumnRow(
                    rows.data(), [&](int row) { return source.constScanLine(row); }, targetRows[y], y, source.height(),
                    rowBytes, w);
        },
        qint64(rowBytes) * w.taps / 4);
    return target;
}

QImage resizeNearest(const QImage& source, int width, int height)
{
    QImage target = NewImage(width, height, source.format());
    std::vector<int> column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        column[size_t(x)] = std::min(source.width() - 1, int((x + 0.5) * source.width() / width));
    const bool grey = channelsOf(source) == 1;
    const WritableRows targetRows(target);
    parallelRows(
        height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const int sy = std::min(source.height() - 1, int((y + 0.5) * source.height() / height));
                const uchar* src = source.constScanLine(sy);
                uchar* dst = targetRows[y];
                if (grey) {
                    for (int x = 0; x < width; ++x)
                        dst[x] = src[column[size_t(x)]];
                } else {
                    const auto* s = reinterpret_cast<const quint32*>(src);
                    auto* d = reinterpret_cast<quint32*>(dst);
                    for (int x = 0; x < width; ++x)
                        d[x] = s[column[size_t(x)]];
                }
            }
        },
        width);
    return target;
}

} // namespace

struct RowResizer::Plan
{
    enum Order { Copy, AcrossOnly, DownOnly, AcrossThenDown, DownThenAcross } order = Copy;
    Weights across;
    Weights down;
    int windowRows = 0; // source rows the vertical pass keeps
    int windowRowBytes = 0;

    // The passes and their order as ResizeImage makes them, so that the result is the same to the bit.
    Plan(int sourceWidth, int sourceHeight, int width, int height, Resample filter)
    {
        if (sourceWidth == width && sourceHeight == height)
            order = Copy;
        else if (sourceWidth == width)
            order = DownOnly;
        else if (sourceHeight == height)
            order = AcrossOnly;
        else if (qint64(width) * sourceHeight < qint64(sourceWidth) * height)
            order = AcrossThenDown;
        else
            order = DownThenAcross;
        if (order != Copy && order != DownOnly)
            across = computeWeights(sourceWidth, width, filter);
        if (order == Copy || order == AcrossOnly)
            return;
        down = computeWeights(sourceHeight, height, filter);
        // A target row is made as soon as the rows it reads have come and the rows before it are made: the window
        // reaches from its first row to the last row read so far.
        int lastRead = -1;
        for (int y = 0; y < height; ++y) {
            lastRead = std::max(lastRead, firstRowOf(down, y) + rowCountOf(down, y, sourceHeight) - 1);
            windowRows = std::max(windowRows, lastRead - firstRowOf(down, y) + 1);
        }
        windowRowBytes = (order == AcrossThenDown ? width : sourceWidth) * 4;
    }

    qint64 WorkBytes(int sourceWidth) const
    {
        // The window, the vertical pass's row pointers and, down first, the row between the passes.
        return qint64(windowRows) * windowRowBytes + qint64(down.taps) * qint64(sizeof(const uchar*))
            + (order == DownThenAcross ? qint64(sourceWidth) * 4 : 0);
    }
};

RowResizer::RowResizer(int sourceWidth, int sourceHeight, int width, int height, Resample filter)
    : m_sourceWidth(sourceWidth)
    , m_sourceHeight(sourceHeight)
    , m_width(std::max(1, width))
    , m_height(std::max(1, height))
{
    Picture::CheckBudget(m_width, m_height);
    m_plan = std::make_unique<Plan>(sourceWidth, sourceHeight, m_width, m_height, filter);
    m_window.resize(size_t(m_plan->windowRows) * size_t(m_plan->windowRowBytes));
    m_rows.resize(size_t(m_plan->down.taps));
    if (m_plan->order == Plan::DownThenAcross)
        m_between.resize(size_t(sourceWidth) * 4);
    m_target = NewImage(m_width, m_height, QImage::Format_RGB32);
}

RowResizer::~RowResizer() = default;

qint64 RowResizer::HeldBytes(int sourceWidth, int sourceHeight, int width, int height, Resample filter)
{
    width = std::max(1, width);
    height = std::max(1, height);
    return NewImageFootprint(width, height)
        + Plan(sourceWidth, sourceHeight, width, height, filter).WorkBytes(sourceWidth);
}

void RowResizer::AddRow(const uchar* row)
{
    const Plan& plan = *m_plan;
    const auto targetRow = [this](int y) { return m_target.bits() + qsizetype(y) * m_target.bytesPerLine(); };
    if (plan.order == Plan::Copy || plan.order == Plan::AcrossOnly) {
        if (plan.order == Plan::Copy)
            std::memcpy(targetRow(m_rowsAdded), row, size_t(m_width) * 4);
        else
            resampleRow<4>(row, targetRow(m_rowsAdded), m_sourceWidth, m_width, plan.across);
        ++m_rowsAdded;
        return;
    }
    const auto windowRow = [this, &plan](int sourceRow) {
        return m_window.data() + size_t(sourceRow % plan.windowRows) * size_t(plan.windowRowBytes);
    };
    if (plan.order == Plan::AcrossThenDown)
        resampleRow<4>(row, windowRow(m_rowsAdded), m_sourceWidth, m_width, plan.across);
    else
        std::memcpy(windowRow(m_rowsAdded), row, size_t(m_sourceWidth) * 4);
    ++m_rowsAdded;
    while (m_rowsMade < m_height
        && firstRowOf(plan.down, m_rowsMade) + rowCountOf(plan.down, m_rowsMade, m_sourceHeight) <= m_rowsAdded) {
        if (plan.order == Plan::DownThenAcross) {
            resampleColumnRow(
                m_rows.data(), windowRow, m_between.data(), m_rowsMade, m_sourceHeight, m_sourceWidth * 4, plan.down);
            resampleRow<4>(m_between.data(), targetRow(m_rowsMade), m_sourceWidth, m_width, plan.across);
        } else {
            resampleColumnRow(m_rows.data(), windowRow, targetRow(m_rowsMade), m_rowsMade, m_sourceHeight,
                plan.windowRowBytes, plan.down);
        }
        ++m_rowsMade;
    }
}

QImage RowResizer::Take()
{
    return std::move(m_target);
}

QImage ResizeImage(const QImage& source, int width, int height, Resample filter)
{
    width = std::max(1, width);
    height = std::max(1, height);
    Picture::CheckBudget(width, height);
    if (source.width() == width && source.height() == height)
        return source; // shared until either side changes it
    if (filter == Resample::Nearest)
        return resizeNearest(source, width, height);
    if (source.width() == width)
        return resampleColumns(source, height, filter);
    if (source.height() == height)
        return resampleRows(source, width, filter);
    // The pass order that keeps the intermediate image smaller.
    if (qint64(width) * source.height() < qint64(source.width()) * height)
        return resampleColumns(resampleRows(source, width, filter), height, filter);
    return resampleRows(resampleColumns(source, height, filter), width, filter);
}

} // namespace PictureOps
