// Rotation: right angles move the pixels exactly; other angles map every target pixel back into the source and
// sample it bilinearly in fixed point, with ImageMagick's bounding size.
#include "platform/PictureFilters.h"

#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"

#include <QtMath>

#include <cmath>

namespace PictureFilters {
namespace {

constexpr double kEpsilon = 1.0e-12;
constexpr int kFractionBits = 32; // source positions step along a row in 32.32 fixed point

// The pixels of a source plane (RGB32 colour or a grey mask), read without a call per row.
template <typename Pixel> class Plane
{
public:
    // Keeps bare pointers into the image, which has to outlive the plane and stay unmodified
    // meanwhile; constBits doesn't detach shared pixels.
    explicit Plane(const QImage& image)
        : m_bits(image.constBits())
        , m_stride(image.bytesPerLine())
    {
    }
    const Pixel* Row(int y) const { return reinterpret_cast<const Pixel*>(m_bits + qsizetype(y) * m_stride); }
    Pixel At(int x, int y) const { return Row(y)[x]; }

private:
    const uchar* m_bits;
    qsizetype m_stride;
};

// a + (b - a) x f / 256 for each byte lane.
inline quint32 mix(quint32 a, quint32 b, quint32 f)
{
    // Two lanes are worked on at once, each with 16 bits of room: 255 x 256 + 128 = 65408 still
    // fits, so no lane spills into the next. The 0x80 in each lane rounds: 0 and 255 at f = 128
    // give (32640 + 128) >> 8 = 128.
    const quint32 g = 256 - f;
    const quint32 rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f + 0x800080u) >> 8) & 0xFF00FFu;
    // Shifted down before multiplying, alpha and green end up in their own places again, so
    // masking is enough.
    const quint32 ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f + 0x800080u) & 0xFF00FF00u;
    return rb | ag;
}

inline uchar mix(uchar a, uchar b, quint32 f)
{
    return uchar((a * (256 - f) + b * f + 128) >> 8);
}

template <typename Pixel>
void turnRightAngles(const QImage& source, QImage& target, int quarters, const CheckPoint& checkPoint)
{
    // Square tiles, so that reading the source across its rows stays within the cache.
    constexpr int kTile = 64;
    const int w = source.width(), h = source.height(), width = target.width();
    const Plane<Pixel> plane(source);
    const PictureOps::WritableRows rows(target);
    // Rows here are rows of tiles: 250 pixel rows make (250 + 63) / 64 = 4, the last one cut at
    // the picture's edge. Bands thus never share a target row.
    parallelRows((target.height() + kTile - 1) / kTile,
        [&](int t0, int t1) {
            if (checkPoint)
                checkPoint();
            for (int x0 = 0; x0 < width; x0 += kTile)
                for (int y = t0 * kTile; y < std::min(t1 * kTile, target.height()); ++y) {
                    auto* out = reinterpret_cast<Pixel*>(rows[y]);
                    for (int x = x0; x < std::min(x0 + kTile, width); ++x) {
                        // Each target pixel looks up its source. One quarter clockwise fetches the
                        // target's top left from the source's bottom left, (0, h - 1); three
                        // quarters fetch it from the top right, (w - 1, 0). Zero quarters mustn't
                        // get here: the last branch would take it for three.
                        if (quarters == 1)
                            out[x] = plane.At(y, h - 1 - x);
                        else if (quarters == 2)
                            out[x] = plane.At(w - 1 - x, h - 1 - y);
                        else
                            out[x] = plane.At(w - 1 - y, x);
                    }
                }
        },
        qint64(kTile) * width);
}

// Where the target's pixels come from: the target pixel (x, y) samples the source at
// (originX + x stepX + y downX, originY + x stepY + y downY), pixel centres at whole numbers.
struct Mapping
{
    int width = 0, height = 0;
    double originX = 0, originY = 0, stepX = 0, stepY = 0, downX = 0, downY = 0;
};

// Turns the four corners about the source's centre to find the bounding box, then sets up the
// opposite turn, which leads from target pixels back to the source. A 4 x 2 picture at 45 degrees
// spans -0.12 to 4.12 across and -1.12 to 3.12 down, which gives left -1, top -2 and a size of 6 x
// 6.
Mapping mappingFor(int w, int h, double degrees)
{
    const double angle = qDegreesToRadians(degrees), c = std::cos(angle), s = std::sin(angle);
    const double cx = w / 2.0, cy = h / 2.0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of `corner` picks the right side, bit 1 the lower one.
        const double dx = (corner & 1 ? w : 0) - cx, dy = (corner & 2 ? h : 0) - cy;
        const double x = c * dx - s * dy + cx, y = s * dx + c * dy + cy;
        minX = corner ? std::min(minX, x) : x;
        maxX = corner ? std::max(maxX, x) : x;
        minY = corner ? std::min(minY, y) : y;
        maxY = corner ? std::max(maxY, y) : y;
    }
    const double left = std::floor(minX - 0.5), top = std::floor(minY - 0.5);
    Mapping m;
    m.width = int(std::ceil(maxX - left + 0.5));
    m.height = int(std::ceil(maxY - top + 0.5));
    // The centre of the target's first pixel, relative to the source's centre.
    const double dx = left + 0.5 - cx, dy = top + 0.5 - cy;
    // The inverse of a rotation is its transpose, hence the swapped signs of s. The last 0.5 moves
    // from pixel centres at halves to centres at whole numbers.
    m.originX = c * dx + s * dy + cx - 0.5;
    m.originY = -s * dx + c * dy + cy - 0.5;
    m.stepX = c;
    m.stepY = -s;
    m.downX = s;
    m.downY = c;
    return m;
}

template <typename Pixel>
void sample(const QImage& source, QImage& target, const Mapping& m, Pixel outside, const CheckPoint& checkPoint)
{
    const int w = source.width(), h = source.height();
    const double one = std::ldexp(1.0, kFractionBits);
    // A rounded step is off by at most 2^-33 of a pixel, and each row starts afresh from the
    // doubles, so the error never builds up beyond one row.
    const qint64 stepX = std::llround(m.stepX * one), stepY = std::llround(m.stepY * one);
    const Plane<Pixel> plane(source);
    auto at = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h ? plane.At(x, y) : outside; };
    const PictureOps::WritableRows rows(target);
    parallelRows(
        m.height,
        [&](int y0, int y1) {
            if (checkPoint)
                checkPoint();
            for (int y = y0; y < y1; ++y) {
                auto* out = reinterpret_cast<Pixel*>(rows[y]);
                qint64 fx = std::llround((m.originX + y * m.downX) * one);
                qint64 fy = std::llround((m.originY + y * m.downY) * one);
                for (int x = 0; x < m.width; ++x, fx += stepX, fy += stepY) {
                    // The shift rounds down for negative positions too: -0.25 becomes pixel -1
                    // with fraction 192 of 256, three quarters of the way to pixel 0.
                    const int ix = int(fx >> kFractionBits), iy = int(fy >> kFractionBits);
                    const auto ax = quint32((fx >> (kFractionBits - 8)) & 255);
                    const auto ay = quint32((fy >> (kFractionBits - 8)) & 255);
                    // All four neighbours lie inside, so they are read without bounds checks.
                    if (ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h) {
                        const Pixel* top = plane.Row(iy) + ix;
                        const Pixel* bottom = plane.Row(iy + 1) + ix;
                        out[x] = mix(mix(top[0], top[1], ax), mix(bottom[0], bottom[1], ax), ay);
                    } else if (ix < -1 || iy < -1 || ix >= w || iy >= h) {
                        out[x] = outside;
                    } else {
                        // On the rim some neighbours are missing and `outside` stands in for them,
                        // which softens the edge.
                        out[x]
                            = mix(mix(at(ix, iy), at(ix + 1, iy), ax), mix(at(ix, iy + 1), at(ix + 1, iy + 1), ax), ay);
                    }
                }
            }
        },
        m.width);
}

// ImageMagick's reduction of a finite angle: a turn by whole quarters, then what is left within 45 degrees either
// way; `rightAngles` when nothing is left.
struct Turn
{
    int quarters = 0;
    bool rightAngles = false;
};

// Leaves `rest` between -45 and 45. 100 degrees is one quarter and 10; -90 first becomes 270, then
// three quarters and 0; 359 counts four quarters, which the modulo takes back to none.
Turn turnOf(double degrees)
{
    double rest = std::fmod(degrees, 360.0);
    while (rest < -45.0)
        rest += 360.0;
    Turn turn;
    for (; rest > 45.0; ++turn.quarters)
        rest -= 90.0;
    turn.quarters %= 4;
    const double angle = qDegreesToRadians(rest);
    turn.rightAngles = std::abs(std::tan(angle / 2)) < kEpsilon && std::abs(std::sin(angle)) < kEpsilon;
    return turn;
}

} // namespace

QSize RotatedSize(QSize source, double degrees)
{
    if (!std::isfinite(degrees))
        return source;
    const Turn turn = turnOf(degrees);
    if (turn.rightAngles)
        return turn.quarters % 2 ? source.transposed() : source;
    // The whole angle goes in, not what turnOf left over. Rotate takes the same branches, so both
    // agree on the size.
    const Mapping m = mappingFor(source.width(), source.height(), degrees);
    return { m.width, m.height };
}

PictureRef Rotate(const PictureRef& picture, double degrees, const CheckPoint& checkPoint)
{
    const Picture& source = Checked(picture);
    if (!std::isfinite(degrees))
        return picture;
    const Turn turn = turnOf(degrees);
    const int quarters = turn.quarters;
    if (turn.rightAngles) {
        if (quarters == 0)
            return picture;
        // A half turn keeps the sides; one or three quarters swap them.
        const bool across = quarters != 2;
        const int width = across ? source.Height() : source.Width(), height = across ? source.Width() : source.Height();
        QImage colour = PictureOps::NewImage(width, height, QImage::Format_RGB32);
        turnRightAngles<quint32>(source.Image(), colour, quarters, checkPoint);
        PictureRef result = Picture::FromImage(std::move(colour));
        if (source.HasMask()) {
            QImage mask = PictureOps::NewImage(width, height, QImage::Format_Grayscale8);
            turnRightAngles<uchar>(source.Mask(), mask, quarters, checkPoint);
            result->SetMask(std::move(mask));
        }
        return result;
    }

    const Mapping m = mappingFor(source.Width(), source.Height(), degrees);
    QImage colour = PictureOps::NewImage(m.width, m.height, QImage::Format_RGB32);
    // Colour and mask run through one mapping, so they stay aligned; the corners come out white
    // here and 255, fully transparent, in the mask.
    sample<quint32>(source.Image(), colour, m, 0xFFFFFFFFu, checkPoint);
    PictureRef result = Picture::FromImage(std::move(colour));
    if (source.HasMask()) {
        QImage mask = PictureOps::NewImage(m.width, m.height, QImage::Format_Grayscale8);
        sample<uchar>(source.Mask(), mask, m, uchar(255), checkPoint);
        result->SetMask(std::move(mask));
    }
    return result;
}

} // namespace PictureFilters
