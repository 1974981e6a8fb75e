/*
 * Filters an image with a symmetric kernel in two passes, each split into ranges by parallelRows.
 * Apply folds the weights, filterAcross writes the sideways result into a new image, and
 * filterDown then filters that image in place, strip by strip. An unsharp mask is worked out
 * during the down pass, from the untouched source. Both passes leave the sums to
 * SymmetricRows::Run, which adds up one byte from each of several row pointers.
 */
#include "platform/SeparableFilter.h"

#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"
#include "platform/SymmetricRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SeparableFilter {
namespace {

using GaussianKernel::Weights;
using SymmetricRows::Folded;
using SymmetricRows::UnsharpFixed;

constexpr int kStripPixels = 256; // columns per strip of the down pass
constexpr int kRowsPerCheck = 16;

void check(const CheckPoint& checkPoint)
{
    // Calling an empty std::function would throw.
    if (checkPoint)
        checkPoint();
}

template <int Channels>
void filterAcross(const QImage& source, QImage& target, const Folded& kernel, const CheckPoint& checkPoint)
{
    const int width = source.width(), taps = int(kernel.weights.size()), half = taps / 2;
    const PictureOps::WritableRows targetRows(target);
    parallelRows(
        source.height(),
        [&](int y0, int y1) {
            std::vector<uchar> padded(size_t(width + 2 * half) * Channels, 0);
            std::vector<const uchar*> shifted(static_cast<size_t>(taps)); // tap k reads the padded row k pixels on
            // Staggered pointers turn the sideways filter into the same sum over rows as the down
            // pass: pixel x of pointer k is source pixel x + k - half.
            for (int k = 0; k < taps; ++k)
                shifted[size_t(k)] = padded.data() + size_t(k) * Channels;
            for (int y = y0; y < y1; ++y) {
                check(checkPoint);
                const uchar* row = source.constScanLine(y);
                std::memcpy(padded.data() + size_t(half) * Channels, row, size_t(width) * Channels);
                // Repeats the end pixels half times on each side: with half 2 the row A B C
                // becomes A A A B C C C.
                for (int i = 0; i < half; ++i) {
                    std::memcpy(padded.data() + size_t(i) * Channels, row, Channels);
                    std::memcpy(padded.data() + size_t(half + width + i) * Channels, row + size_t(width - 1) * Channels,
                        Channels);
                }
                SymmetricRows::Run(shifted.data(), kernel, width * Channels, targetRows[y], nullptr, {}, false);
            }
        },
        qint64(width) * qint64(taps));
}

void filterDown(QImage& image, const QImage& source, const Folded& kernel, const std::optional<Unsharp>& unsharp,
    const CheckPoint& checkPoint)
{
    const Weights& w = kernel.weights;
    const int height = image.height(), channels = image.depth() / 8, half = int(w.size()) / 2;
    // Rounds up: a width of 600 gives 3 strips, the last 88 pixels wide.
    const int strips = (image.width() + kStripPixels - 1) / kStripPixels;
    const bool rgb = channels == 4;
    std::optional<UnsharpFixed> fixed;
    // Fixed point with 12 fraction bits: a keep of 1.5 becomes 6144.
    if (unsharp)
        fixed
            = UnsharpFixed { qint32(std::lround(unsharp->keep * 4096)), qint32(std::lround(unsharp->subtract * 4096)) };
    const PictureOps::WritableRows rows(image);
    parallelRows(
        strips,
        [&](int s0, int s1) {
            // The rows of one strip, kept while this pass overwrites them in the image: row k sits in slot k mod n.
            const int ringRows = std::min(2 * half + 1, height), slotBytes = kStripPixels * channels;
            // The ring is just as long as the span one output row reads, so a new row replaces one
            // no longer needed. With half 2, row 5 goes into slot 0 over row 0 before y = 3 is
            // filtered, which reads rows 1 to 5.
            std::vector<uchar> ringData(size_t(ringRows) * size_t(slotBytes));
            auto ring = [&](int row) { return ringData.data() + size_t(row % ringRows) * size_t(slotBytes); };
            std::vector<const uchar*> taps(w.size());
            for (int strip = s0; strip < s1; ++strip) {
                // Each strip has its own columns, so ranges running side by side never write the
                // same bytes.
                const size_t offset = size_t(strip) * kStripPixels * size_t(channels);
                const int bytes = std::min(kStripPixels, image.width() - strip * kStripPixels) * channels;
                auto load = [&](int row) { std::memcpy(ring(row), rows[row] + offset, size_t(bytes)); };
                int loaded = std::min(half, height - 1);
                for (int row = 0; row <= loaded; ++row)
                    load(row);
                for (int y = 0; y < height; ++y) {
                    if (y % kRowsPerCheck == 0)
                        check(checkPoint);
                    // Loading runs ahead of writing: row y is copied to the ring before the output
                    // replaces it in the image. Written the other way round, later rows would sum
                    // bytes that are already filtered.
                    for (; loaded < std::min(y + half, height - 1);)
                        load(++loaded);
                    // Clamping repeats the edge rows: at y = 0 with half 2 the taps read rows 0,
                    // 0, 0, 1 and 2.
                    for (int k = 0; k < int(w.size()); ++k)
                        taps[size_t(k)] = ring(std::clamp(y - half + k, 0, height - 1));
                    SymmetricRows::Run(taps.data(), kernel, bytes, rows[y] + offset,
                        unsharp ? source.constScanLine(y) + offset : nullptr, fixed, rgb);
                }
            }
        },
        qint64(kStripPixels) * height * qint64(w.size()));
}

} // namespace

QImage Apply(const QImage& source, const Weights& weights, std::optional<Unsharp> unsharp, const CheckPoint& checkPoint)
{
    const Folded kernel = SymmetricRows::Fold(weights);
    QImage target = PictureOps::NewImage(source.width(), source.height(), source.format());
    // Any format other than Grayscale8 is handled as four bytes a pixel.
    if (source.format() == QImage::Format_Grayscale8)
        filterAcross<1>(source, target, kernel, checkPoint);
    else
        filterAcross<4>(source, target, kernel, checkPoint);
    filterDown(target, source, kernel, unsharp, checkPoint);
    return target;
}

} // namespace SeparableFilter
