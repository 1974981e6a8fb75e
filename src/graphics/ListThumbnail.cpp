#include "graphics/ListThumbnail.h"

#include "graphics/ThumbnailStore.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The first byte of the kept bytes says how the planes were made.
enum Layout : uchar {
    kRelativeToGreen = 1, // blue's and red's residuals less green's: the channels of a photo change together
    kFourthBytes = 2, // the colour's fourth bytes are kept, as they are not all 0xFF
};

// Runs of residuals compress as runs; the rest is coded by frequency, which is what residuals call for.
constexpr int kCompression = 6;
constexpr int kStrategy = Z_RLE;

// The colour's channels as the image holds them in memory (blue, green, red, then the fourth byte), one plane each.
constexpr int kBlue = 0, kGreen = 1, kRed = 2, kFourth = 3;

// A plane of samples inside an image: `step` bytes apart, rows `stride` bytes apart.
struct Plane
{
    int step;
    qsizetype stride;
};

// What a sample's neighbours to the left (a), above (b) and above-left (c) predict: the median edge detector of
// LOCO-I, which is a + b - c held between a and b. A sample less its prediction is a small number in a photo, which
// the coder then packs well. The first row looks to the left only, the first column up only.
inline int predicted(int a, int b, int c)
{
    const int low = a < b ? a : b, high = a < b ? b : a, plain = a + b - c;
    const int raised = plain < low ? low : plain;
    return raised > high ? high : raised;
}

void residuals(const uchar* image, Plane plane, int width, int height, uchar* out)
{
    for (int y = 0; y < height; ++y) {
        const uchar* row = image + y * plane.stride;
        const uchar* above = row - plane.stride;
        for (int x = 0; x < width; ++x) {
            const int at = x * plane.step, left = at - plane.step;
            const int prediction = y == 0 ? (x == 0 ? 0 : row[left])
                : x == 0                  ? above[at]
                                          : predicted(row[left], above[at], above[left]);
            *out++ = uchar(row[at] - prediction);
        }
    }
}

// The mask from its residuals.
void restoreMask(const uchar* in, int width, int height, QImage& mask)
{
    for (int y = 0; y < height; ++y) {
        uchar* row = mask.scanLine(y);
        const uchar* above = y > 0 ? mask.constScanLine(y - 1) : nullptr;
        row[0] = uchar(*in++ + (above ? above[0] : 0));
        for (int x = 1; x < width; ++x, ++in)
            row[x] = uchar(*in + (above ? predicted(row[x - 1], above[x], above[x - 1]) : row[x - 1]));
    }
}

// The colour from its planes of residuals, its channels side by side in one pass over the pixels: blue's and red's
// residuals less green's when `Relative`, the fourth bytes all set unless `FourthKept`.
template <bool Relative, bool FourthKept>
void restoreColour(const uchar* in, qsizetype area, int width, int height, QImage& colour)
{
    constexpr int kChannels = FourthKept ? 4 : 3;
    const auto sample = [](QRgb pixel, int channel) { return int((pixel >> (8 * channel)) & 0xFF); };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(colour.scanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(colour.constScanLine(y - 1)) : nullptr;
        const uchar* residuals = in + qsizetype(y) * width;
        // The pixel to the left, channel by channel, kept at hand: each sample of a row waits for it.
        int left[4] = {};
        for (int x = 0; x < width; ++x) {
            const int green = residuals[kGreen * area + x];
            const QRgb up = above ? above[x] : 0, upLeft = above && x > 0 ? above[x - 1] : up;
            QRgb pixel = FourthKept ? 0 : 0xFF000000u;
#pragma GCC unroll 4
            for (int channel = 0; channel < kChannels; ++channel) {
                int residual = residuals[channel * area + x];
                if (Relative && (channel == kBlue || channel == kRed))
                    residual += green;
                // The first row looks to the left only, the first column up only.
                const int a = x > 0 || !above ? left[channel] : sample(up, channel);
                const int b = above ? sample(up, channel) : a;
                const int c = above ? sample(upLeft, channel) : a;
                left[channel] = (residual + predicted(a, b, c)) & 0xFF;
                pixel |= QRgb(left[channel]) << (8 * channel);
            }
            row[x] = pixel;
        }
    }
}

void restoreColour(const uchar* in, qsizetype area, uchar layout, int width, int height, QImage& colour)
{
    const bool relative = layout & kRelativeToGreen;
    if (layout & kFourthBytes)
        (relative ? restoreColour<true, true> : restoreColour<false, true>)(in, area, width, height, colour);
    else
        (relative ? restoreColour<true, false> : restoreColour<false, false>)(in, area, width, height, colour);
}

// How large a plane of residuals is, as PNG's encoders judge a filter: the sum of their sizes as signed numbers.
qint64 weight(const uchar* residual, qsizetype count)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += std::abs(int(static_cast<signed char>(residual[i])));
    return sum;
}

bool fourthBytesAllSet(const QImage& colour)
{
    for (int y = 0; y < colour.height(); ++y) {
        const uchar* row = colour.constScanLine(y);
        for (int x = 0; x < colour.width(); ++x)
            if (row[4 * x + kFourth] != 0xFF)
                return false;
    }
    return true;
}

// The planes in the order they are kept: blue, green, red, the fourth bytes when kept, then the mask.
int planeCount(uchar layout, bool hasMask)
{
    return 3 + ((layout & kFourthBytes) ? 1 : 0) + (hasMask ? 1 : 0);
}

QByteArray deflated(const QByteArray& raw, uchar layout)
{
    z_stream stream {};
    if (deflateInit2(&stream, kCompression, Z_DEFLATED, MAX_WBITS, 8, kStrategy) != Z_OK)
        return {};
    // Deflated into the thread's own buffer, then copied at its length: the kept bytes hold no room to spare (the
    // bound is about the raw planes' size, twice the deflated bytes of a photo), and no hole is left in the heap.
    thread_local std::vector<Bytef> buffer;
    buffer.resize(1 + deflateBound(&stream, uLong(raw.size())));
    buffer[0] = layout;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = buffer.data() + 1;
    stream.avail_out = uInt(buffer.size() - 1);
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype length = qsizetype(1 + stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? QByteArray(reinterpret_cast<const char*>(buffer.data()), length) : QByteArray();
}

// The planes the kept bytes hold, exactly `size` bytes of them; empty when they are not whole. Inflated by libdeflate,
// which is twice as fast as zlib here: a list paints its rows' thumbnails as it shows them.
QByteArray inflated(const QByteArray& kept, qsizetype size)
{
    // One decompressor a thread: making one allocates its tables.
    thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    QByteArray raw(size, Qt::Uninitialized);
    if (!decompressor || kept.size() < 2)
        return {};
    const libdeflate_result result = libdeflate_zlib_decompress(
        decompressor.get(), kept.constData() + 1, size_t(kept.size() - 1), raw.data(), size_t(size), nullptr);
    return result == LIBDEFLATE_SUCCESS ? raw : QByteArray();
}

// The picture's planes as residuals, every byte of colour and mask kept.
QByteArray encoded(const Picture& picture)
{
    const QImage& colour = picture.Image();
    const int width = colour.width(), height = colour.height();
    const qsizetype area = qsizetype(width) * height;
    uchar layout = fourthBytesAllSet(colour) ? 0 : kFourthBytes;
    QByteArray raw(area * planeCount(layout, picture.HasMask()), Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(raw.data());
    const Plane colourPlane { 4, colour.bytesPerLine() };
    for (const int channel : { kBlue, kGreen, kRed, kFourth })
        if (channel != kFourth || (layout & kFourthBytes))
            residuals(colour.constBits() + channel, colourPlane, width, height, out + channel * area);
    if (picture.HasMask())
        residuals(picture.Mask().constBits(), Plane { 1, picture.Mask().bytesPerLine() }, width, height,
            out + (planeCount(layout, true) - 1) * area);
    // Blue and red less green, where that makes them smaller.
    uchar* const green = out + kGreen * area;
    QByteArray relative(2 * area, Qt::Uninitialized);
    auto* rel = reinterpret_cast<uchar*>(relative.data());
    for (qsizetype i = 0; i < area; ++i) {
        rel[i] = uchar(out[kBlue * area + i] - green[i]);
        rel[area + i] = uchar(out[kRed * area + i] - green[i]);
    }
    if (weight(rel, 2 * area) < weight(out, area) + weight(out + kRed * area, area)) {
        layout |= kRelativeToGreen;
        std::copy(rel, rel + area, out + kBlue * area);
        std::copy(rel + area, rel + 2 * area, out + kRed * area);
    }
    return deflated(raw, layout);
}

} // namespace

ListThumbnail::~ListThumbnail()
{
    if (m_store)
        m_store->Release(m_offset, m_length);
}

std::shared_ptr<const ListThumbnail> ListThumbnail::Keep(
    const Picture& pic2x, const std::shared_ptr<ThumbnailStore>& store)
{
    auto kept = std::make_shared<ListThumbnail>();
    kept->m_size = QSize(pic2x.Width(), pic2x.Height());
    kept->m_hasMask = pic2x.HasMask();
    QByteArray bytes = encoded(pic2x);
    const qint64 offset = store && !bytes.isEmpty() ? store->Append(bytes) : -1;
    if (offset >= 0) {
        kept->m_store = store;
        kept->m_offset = offset;
        kept->m_length = int(bytes.size());
    } else {
        kept->m_bytes = std::move(bytes);
    }
    return kept;
}

PictureVBKRef ListThumbnail::Make() const
{
    const QByteArray kept = m_store ? m_store->Read(m_offset, m_length) : m_bytes;
    const int width = m_size.width(), height = m_size.height();
    if (kept.isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    const uchar layout = uchar(kept[0]);
    const qsizetype area = qsizetype(width) * height;
    const QByteArray raw = inflated(kept, area * planeCount(layout, m_hasMask));
    if (raw.isEmpty())
        return nullptr;
    const auto* in = reinterpret_cast<const uchar*>(raw.constData());
    QImage colour(width, height, QImage::Format_RGB32);
    restoreColour(in, area, layout, width, height, colour);
    QImage mask;
    if (m_hasMask) {
        mask = QImage(width, height, QImage::Format_Grayscale8);
        restoreMask(in + (planeCount(layout, true) - 1) * area, width, height, mask);
    }
    return std::make_shared<PictureVBK>(nullptr, Picture::FromImage(std::move(colour), std::move(mask)));
}
