#include "graphics/ListThumbnail.h"

#include "graphics/ThumbnailStore.h"

#include <zlib.h>

#include <cstdlib>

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

// What a sample's neighbours to the left, above and above-left predict (the median edge detector of LOCO-I): a
// sample less its prediction is a small number in a photo, which the coder then packs well. The first row looks to
// the left only, the first column up only.
inline int predicted(const uchar* sample, int x, int y, Plane plane)
{
    if (y == 0)
        return x == 0 ? 0 : sample[-plane.step];
    if (x == 0)
        return sample[-plane.stride];
    const int a = sample[-plane.step], b = sample[-plane.stride], c = sample[-plane.stride - plane.step];
    const int high = std::max(a, b), low = std::min(a, b);
    return c >= high ? low : c <= low ? high : a + b - c;
}

void residuals(const uchar* image, Plane plane, int width, int height, uchar* out)
{
    for (int y = 0; y < height; ++y) {
        const uchar* sample = image + y * plane.stride;
        for (int x = 0; x < width; ++x, sample += plane.step)
            *out++ = uchar(*sample - predicted(sample, x, y, plane));
    }
}

void restore(const uchar* in, Plane plane, int width, int height, uchar* image)
{
    for (int y = 0; y < height; ++y) {
        uchar* sample = image + y * plane.stride;
        for (int x = 0; x < width; ++x, sample += plane.step)
            *sample = uchar(*in++ + predicted(sample, x, y, plane));
    }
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
    QByteArray out(qsizetype(1 + deflateBound(&stream, uLong(raw.size()))), Qt::Uninitialized);
    out[0] = char(layout);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + 1);
    stream.avail_out = uInt(out.size() - 1);
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(1 + stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// The planes the kept bytes hold, exactly `size` bytes of them; empty when they are not whole.
QByteArray inflated(const QByteArray& kept, qsizetype size)
{
    QByteArray raw(size, Qt::Uninitialized);
    z_stream stream {};
    if (kept.size() < 2 || inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(kept.constData() + 1));
    stream.avail_in = uInt(kept.size() - 1);
    stream.next_out = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole ? raw : QByteArray();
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
    const Plane colourPlane { 4, colour.bytesPerLine() };
    restore(in + kGreen * area, colourPlane, width, height, colour.bits() + kGreen);
    QByteArray own(layout & kRelativeToGreen ? area : 0, Qt::Uninitialized);
    for (const int channel : { kBlue, kRed }) {
        const uchar* residual = in + channel * area;
        if (layout & kRelativeToGreen) {
            auto* plane = reinterpret_cast<uchar*>(own.data());
            for (qsizetype i = 0; i < area; ++i)
                plane[i] = uchar(residual[i] + in[kGreen * area + i]);
            residual = plane;
        }
        restore(residual, colourPlane, width, height, colour.bits() + channel);
    }
    if (layout & kFourthBytes) {
        restore(in + kFourth * area, colourPlane, width, height, colour.bits() + kFourth);
    } else {
        for (int y = 0; y < height; ++y)
            for (uchar *sample = colour.scanLine(y) + kFourth, *end = sample + 4 * width; sample < end; sample += 4)
                *sample = 0xFF;
    }
    QImage mask;
    if (m_hasMask) {
        mask = QImage(width, height, QImage::Format_Grayscale8);
        restore(
            in + (planeCount(layout, true) - 1) * area, Plane { 1, mask.bytesPerLine() }, width, height, mask.bits());
    }
    return std::make_shared<PictureVBK>(nullptr, Picture::FromImage(std::move(colour), std::move(mask)));
}
