#include "platform/PaletteCalculatorMBS.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr std::array<quint32, PaletteCalculatorMBS::kFixedColors> kFixed
    = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF };
// A mask level from which a pixel counts as transparent (GIF transparency is all or nothing).
constexpr int kTransparentLevel = 128;
// Photographs: how many pixels are sampled to find the frequent exact colours, the share of the sample a colour
// needs to get an exact entry, and the most such entries (the rest of the table follows the histogram).
constexpr qint64 kSampleTarget = 65536;
constexpr int kFrequentShare = 256;
constexpr int kMaxFrequentColors = 32;

int red(quint32 rgb)
{
    return int(rgb >> 16) & 255;
}
int green(quint32 rgb)
{
    return int(rgb >> 8) & 255;
}
int blue(quint32 rgb)
{
    return int(rgb) & 255;
}
// The 15-bit histogram cell of a colour: 5 bits per component.
int cellOf(int r, int g, int b)
{
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

bool transparentAt(const uchar* maskRow, int x)
{
    return maskRow && maskRow[x] >= kTransparentLevel;
}

// Calls fn(rgb) for every pixel that takes part (the opaque ones when a mask row is given), row by row.
template <typename Fn> void forEachPixel(const Picture& picture, bool useMask, Fn&& fn)
{
    const QImage& image = picture.Image();
    const bool masked = useMask && picture.HasMask();
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        const uchar* maskRow = masked ? picture.Mask().constScanLine(y) : nullptr;
        for (int x = 0; x < width; ++x)
            if (!transparentAt(maskRow, x))
                fn(row[x] & 0xFFFFFFu);
    }
}

bool hasTransparentPixel(const Picture& picture)
{
    if (!picture.HasMask())
        return false;
    const QImage& mask = picture.Mask();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        if (std::any_of(row, row + mask.width(), [](uchar level) { return level >= kTransparentLevel; }))
            return true;
    }
    return false;
}

// Counts colours in an open-addressing table of fixed size (a power of two, at least twice what it will hold).
class ColorCounter
{
public:
    explicit ColorCounter(int bits)
        : m_shift(32 - bits)
        , m_keys(size_t(1) << bits, kEmpty)
        , m_counts(m_keys.size())
    {
    }

    // Adds one pixel of the colour; false when the colour is new and the table already holds `limit` colours.
    bool add(quint32 rgb, int limit = INT_MAX)
    {
        size_t slot = (rgb * 2654435761u) >> m_shift;
        while (m_keys[slot] != rgb) {
            if (m_keys[slot] == kEmpty) {
                if (int(m_order.size()) >= limit)
                    return false;
                m_keys[slot] = rgb;
                m_order.push_back(rgb);
                break;
            }
            slot = (slot + 1) & (m_keys.size() - 1);
        }
        ++m_counts[slot];
        return true;
    }
    quint32 count(quint32 rgb) const
    {
        size_t slot = (rgb * 2654435761u) >> m_shift;
        while (m_keys[slot] != rgb && m_keys[slot] != kEmpty)
            slot = (slot + 1) & (m_keys.size() - 1);
        return m_keys[slot] == rgb ? m_counts[slot] : 0;
    }
    // The colours in the order they were first seen.
    const std::vector<quint32>& colors() const { return m_order; }

private:
    static constexpr quint32 kEmpty = 0xFFFFFFFFu; // never a colour: colours have no alpha byte
    int m_shift;
    std::vector<quint32> m_keys;
    std::vector<quint32> m_counts;
    std::vector<quint32> m_order;
};

bool isFixed(quint32 rgb)
{
    return std::find(kFixed.begin(), kFixed.end(), rgb) != kFixed.end();
}

// The picture's colours other than the fixed ones, when there are at most `room` of them.
bool fewColors(const Picture& picture, bool useMask, int room, std::vector<quint32>& colors)
{
    ColorCounter counter(10); // 1024 slots for at most 256 + 5 colours
    const int limit = room + PaletteCalculatorMBS::kFixedColors;
    bool fits = true;
    bool any = false;
    quint32 previous = 0;
    forEachPixel(picture, useMask, [&](quint32 rgb) {
        if ((any && rgb == previous) || !fits)
            return;
        any = true;
        previous = rgb;
        fits = counter.add(rgb, limit);
    });
    if (!fits)
        return false;
    colors.clear();
    for (quint32 rgb : counter.colors())
        if (!isFixed(rgb))
            colors.push_back(rgb);
    return int(colors.size()) <= room;
}

// The most frequent exact colours (other than the fixed ones) in a sample of the pixels, most frequent first.
std::vector<quint32> frequentColors(const Picture& picture, bool useMask)
{
    const QImage& image = picture.Image();
    const qint64 total = qint64(image.width()) * image.height();
    qint64 step = std::max<qint64>(1, (total + kSampleTarget - 1) / kSampleTarget);
    if (step > 1)
        step |= 1; // an odd step wanders across the columns instead of sampling the same ones in every row
    const bool masked = useMask && picture.HasMask();
    ColorCounter counter(17); // 131,072 slots for at most 65,536 samples
    qint64 samples = 0;
    for (qint64 i = 0; i < total; i += step) {
        const int x = int(i % image.width());
        const int y = int(i / image.width());
        if (masked && transparentAt(picture.Mask().constScanLine(y), x))
            continue;
        counter.add(reinterpret_cast<const quint32*>(image.constScanLine(y))[x] & 0xFFFFFFu);
        ++samples;
    }
    std::vector<std::pair<quint32, quint32>> frequent; // count, colour
    for (quint32 rgb : counter.colors()) {
        const quint32 n = counter.count(rgb);
        if (!isFixed(rgb) && qint64(n) * kFrequentShare >= samples)
            frequent.emplace_back(n, rgb);
    }
    std::sort(frequent.begin(), frequent.end(),
        [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<quint32> colors;
    for (size_t i = 0; i < frequent.size() && int(i) < kMaxFrequentColors; ++i)
        colors.push_back(frequent[i].second);
    return colors;
}

// Colour statistics of one histogram cell, or of a box of cells.
struct Stats
{
    quint64 n = 0;
    quint64 r = 0, g = 0, b = 0;
    quint64 squares = 0; // sum of r² + g² + b² over the pixels

    void add(const Stats& o)
    {
        n += o.n;
        r += o.r;
        g += o.g;
        b += o.b;
        squares += o.squares;
    }
    // What the squared error of the pixels towards their mean falls short of their squares.
    double gain() const { return n ? (double(r) * r + double(g) * g + double(b) * b) / double(n) : 0.0; }
    double error() const { return double(squares) - gain(); }
    quint32 mean() const
    {
        const auto avg = [this](quint64 sum) { return quint32((sum + n / 2) / n); };
        return avg(r) << 16 | avg(g) << 8 | avg(b);
    }
};

struct Box
{
    int begin = 0;
    int end = 0; // cells [begin, end) of the cell list
    Stats stats;
    double error = 0; // -1 once the box cannot be split
};

// Splits the histogram's cells into at most `count` boxes, each time the box with the largest squared error, along
// the axis where its cells spread most, at the point that lowers the error most. Returns the boxes' mean colours.
std::vector<quint32> splitHistogram(const std::vector<Stats>& histogram, int count)
{
    std::vector<int> cells;
    for (int i = 0; i < int(histogram.size()); ++i)
        if (histogram[size_t(i)].n)
            cells.push_back(i);
    if (cells.empty() || count <= 0)
        return {};
    const auto boxOf = [&](int begin, int end) {
        Box box { begin, end, {}, 0 };
        for (int i = begin; i < end; ++i)
            box.stats.add(histogram[size_t(cells[size_t(i)])]);
        box.error = end - begin > 1 ? box.stats.error() : -1;
        return box;
    };
    std::vector<Box> boxes = { boxOf(0, int(cells.size())) };
    while (int(boxes.size()) < count) {
        const auto worst = std::max_element(
            boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0)
            break;
        const Box box = *worst;
        // The axis whose cell means spread most, weighted by the pixels.
        const auto component = [&](int cell, int axis) {
            const Stats& s = histogram[size_t(cell)];
            return double(axis == 0 ? s.r : axis == 1 ? s.g : s.b) / double(s.n);
        };
        int axis = 0;
        double widest = -1;
        for (int a = 0; a < 3; ++a) {
            double sum = 0, squares = 0;
            for (int i = box.begin; i < box.end; ++i) {
                const int cell = cells[size_t(i)];
                const double v = component(cell, a);
                const double n = double(histogram[size_t(cell)].n);
                sum += v * n;
                squares += v * v * n;
            }
            const double spread = squares - sum * sum / double(box.stats.n);
            if (spread > widest) {
                widest = spread;
                axis = a;
            }
        }
        auto first = cells.begin() + box.begin;
        auto last = cells.begin() + box.end;
        std::sort(first, last, [&](int a, int b) { return component(a, axis) < component(b, axis); });
        Stats left;
        double best = -1;
        int split = box.begin + 1;
        for (int i = box.begin; i + 1 < box.end; ++i) {
            left.add(histogram[size_t(cells[size_t(i)])]);
            Stats right = box.stats;
            right.n -= left.n;
            right.r -= left.r;
            right.g -= left.g;
            right.b -= left.b;
            const double gain = left.gain() + right.gain();
            if (gain > best) {
                best = gain;
                split = i + 1;
            }
        }
        *worst = boxOf(box.begin, split);
        boxes.push_back(boxOf(split, box.end));
    }
    std::vector<quint32> colors;
    for (const Box& box : boxes)
        colors.push_back(box.stats.mean());
    return colors;
}

// The palette entries for a picture of many colours: its frequent exact colours, then the histogram's boxes.
std::vector<quint32> photoColors(const Picture& picture, bool useMask, int room)
{
    std::vector<quint32> exact = frequentColors(picture, useMask);
    std::vector<quint32> excluded(kFixed.begin(), kFixed.end());
    excluded.insert(excluded.end(), exact.begin(), exact.end());
    std::vector<bool> excludedCell(32768, false);
    for (quint32 rgb : excluded)
        excludedCell[size_t(cellOf(red(rgb), green(rgb), blue(rgb)))] = true;

    std::vector<Stats> histogram(32768);
    forEachPixel(picture, useMask, [&](quint32 rgb) {
        const int r = red(rgb), g = green(rgb), b = blue(rgb);
        const int cell = cellOf(r, g, b);
        if (excludedCell[size_t(cell)] && std::find(excluded.begin(), excluded.end(), rgb) != excluded.end())
            return; // has an exact entry
        Stats& s = histogram[size_t(cell)];
        ++s.n;
        s.r += quint64(r);
        s.g += quint64(g);
        s.b += quint64(b);
        s.squares += quint64(r * r + g * g + b * b);
    });
    std::vector<quint32> colors = exact;
    const std::vector<quint32> boxes = splitHistogram(histogram, room - int(exact.size()));
    colors.insert(colors.end(), boxes.begin(), boxes.end());
    return colors;
}

// The nearest palette entry to a colour by squared RGB distance, the lowest index among equals. Each small cell of
// the colour cube keeps the entries that can be nearest to some colour in it: those no farther from the cell than
// the entry whose farthest corner is nearest. A cell's list is made on first use, from the list of the large cell
// that holds it, and stores the entries' components next to their index so that a search reads one short array.
class NearestColor
{
public:
    NearestColor(const std::vector<quint32>& palette, int skipIndex)
    {
        for (int i = 0; i < int(palette.size()); ++i) {
            const quint32 rgb = palette[size_t(i)];
            const bool repeat
                = std::any_of(m_all.begin(), m_all.end(), [rgb](const Entry& e) { return e.rgb() == rgb; });
            if (i != skipIndex && !repeat)
                m_all.push_back({ quint8(red(rgb)), quint8(green(rgb)), quint8(blue(rgb)), quint8(i) });
        }
        m_coarse.assign(size_t(1) << (3 * (8 - kCoarseBits)), { -1, 0 });
        m_fine.assign(size_t(1) << (3 * (8 - kFineBits)), { -1, 0 });
    }

    int operator()(int r, int g, int b)
    {
        List& fine = m_fine[size_t(cellIndex(r, g, b, kFineBits))];
        if (fine.offset < 0) {
            List& coarse = m_coarse[size_t(cellIndex(r, g, b, kCoarseBits))];
            if (coarse.offset < 0)
                coarse = candidates(r, g, b, kCoarseBits, m_all.data(), int(m_all.size()), m_coarsePool);
            fine = candidates(r, g, b, kFineBits, m_coarsePool.data() + coarse.offset, coarse.count, m_finePool);
        }
        const Entry* list = m_finePool.data() + fine.offset;
        int best = INT_MAX;
        int found = 0;
        for (int i = 0; i < fine.count; ++i) {
            const Entry& e = list[i];
            const int d = (r - e.r) * (r - e.r) + (g - e.g) * (g - e.g) + (b - e.b) * (b - e.b);
            if (d < best) {
                best = d;
                found = e.index;
            }
        }
        return found;
    }

private:
    // Cells of 32 levels a side, and of 8.
    static constexpr int kCoarseBits = 5;
    static constexpr int kFineBits = 3;

    struct Entry
    {
        quint8 r, g, b, index;
        quint32 rgb() const { return quint32(r) << 16 | quint32(g) << 8 | b; }
    };
    struct List
    {
        int offset;
        int count;
    };

    static int cellIndex(int r, int g, int b, int bits)
    {
        const int side = 8 - bits;
        return (r >> bits) << (2 * side) | (g >> bits) << side | (b >> bits);
    }

    // The entries of `from` that can be nearest to a colour in the cell of 2^bits levels that holds (r, g, b).
    static List candidates(int r, int g, int b, int bits, const Entry* from, int count, std::vector<Entry>& pool)
    {
        const int last = (1 << bits) - 1;
        const int r0 = r >> bits << bits, g0 = g >> bits << bits, b0 = b >> bits << bits;
        const auto farthest = [last](int v, int lo) { return std::max(std::abs(v - lo), std::abs(v - lo - last)); };
        const auto outside = [last](int v, int lo) { return v < lo ? lo - v : v > lo + last ? v - lo - last : 0; };
        int bound = INT_MAX;
        for (int i = 0; i < count; ++i) {
            const int dr = farthest(from[i].r, r0), dg = farthest(from[i].g, g0), db = farthest(from[i].b, b0);
            bound = std::min(bound, dr * dr + dg * dg + db * db);
        }
        const int offset = int(pool.size());
        for (int i = 0; i < count; ++i) {
            const int dr = outside(from[i].r, r0), dg = outside(from[i].g, g0), db = outside(from[i].b, b0);
            if (dr * dr + dg * dg + db * db <= bound)
                pool.push_back(from[i]);
        }
        return { offset, int(pool.size()) - offset };
    }

    std::vector<Entry> m_all; // distinct colours, each at its first index, in index order
    std::vector<List> m_coarse, m_fine;
    std::vector<Entry> m_coarsePool, m_finePool;
};

} // namespace

int PaletteCalculatorMBS::CreatePicturePalette(const PictureRef& picture)
{
    m_palette.clear();
    m_transparentIndex = -1;
    if (!picture || picture->Image().isNull())
        return 0;
    const Picture& source = *picture;
    const bool reserve = UseMask && hasTransparentPixel(source);
    const int room = kColorCount - kFixedColors - (reserve ? 1 : 0);

    std::vector<quint32> colors;
    if (!fewColors(source, UseMask, room, colors))
        colors = photoColors(source, UseMask, room);
    m_palette.assign(kFixed.begin(), kFixed.end());
    m_palette.insert(m_palette.end(), colors.begin(), colors.end());
    m_palette.resize(kColorCount, 0u);
    if (reserve)
        m_transparentIndex = kColorCount - 1;
    return kColorCount;
}

quint32 PaletteCalculatorMBS::Col(int index) const
{
    return index >= 0 && index < int(m_palette.size()) ? m_palette[size_t(index)] : 0u;
}

QByteArray PaletteCalculatorMBS::TransformBetterDithering(const PictureRef& picture) const
{
    if (!picture || picture->Image().isNull() || m_palette.empty())
        return {};
    const Picture& source = *picture;
    const QImage& image = source.Image();
    const int width = image.width();
    const int height = image.height();
    const bool masked = m_transparentIndex >= 0 && source.HasMask();
    NearestColor nearest(m_palette, m_transparentIndex);

    QByteArray indexes(qsizetype(width) * height, Qt::Uninitialized);
    // Error carried to this row and the next, in sixteenths, per component, with one spare pixel on each side.
    std::vector<int> current(size_t(width + 2) * 3, 0);
    std::vector<int> next(current.size(), 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        const uchar* maskRow = masked ? source.Mask().constScanLine(y) : nullptr;
        auto* out = reinterpret_cast<uchar*>(indexes.data()) + qsizetype(y) * width;
        std::fill(next.begin(), next.end(), 0);
        // Serpentine: every other row runs right to left, so the error does not drift to one side.
        const int dir = y % 2 == 0 ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = dir > 0 ? i : width - 1 - i;
            if (transparentAt(maskRow, x)) {
                out[x] = uchar(m_transparentIndex);
                continue;
            }
            int* here = &current[size_t(x + 1) * 3];
            const quint32 rgb = row[x];
            int want[3] = { red(rgb), green(rgb), blue(rgb) };
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(want[c] + ((here[c] + 8) >> 4), 0, 255);
            const int index = nearest(want[0], want[1], want[2]);
            out[x] = uchar(index);
            const quint32 got = m_palette[size_t(index)];
            const int error[3] = { want[0] - red(got), want[1] - green(got), want[2] - blue(got) };
            int* ahead = here + dir * 3;
            int* below = &next[size_t(x + 1) * 3];
            for (int c = 0; c < 3; ++c) {
                ahead[c] += error[c] * 7;
                below[c - dir * 3] += error[c] * 3;
                below[c] += error[c] * 5;
                below[c + dir * 3] += error[c];
            }
        }
        std::swap(current, next);
    }
    return indexes;
}
