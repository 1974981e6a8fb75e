/*
 * Walks a JPEG's marker segments once, noting where each begins and ends and which component an AC
 * scan belongs to, then copies those byte ranges into new streams. Split drives it all: readFrame
 * must have filled the Frame before a scan header can be matched to a component or a side frame
 * built. Nothing is decoded here, so a scan's end is found by searching its bytes for the next
 * marker. Anything unexpected gives nullopt rather than a partial split.
 */
#include "platform/codecs/JpegComponentStreams.h"

#include <algorithm>
#include <array>

namespace {

constexpr uchar kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kSof2 = 0xC2, kDht = 0xC4, kDqt = 0xDB, kDri = 0xDD;
constexpr int kMaxComponents = 4;
// Photos have a few dozen segments; a file of thousands of tiny ones is read as usual.
constexpr size_t kMostSegments = 2048;

// JPEG stores its 16-bit numbers high byte first. The uchar casts keep bytes from 0x80 up from
// being sign-extended where char is signed.
int be16(const QByteArray& data, qsizetype at)
{
    return (uchar(data[at]) << 8) | uchar(data[at + 1]);
}

// 0xC4, 0xC8 and 0xCC lie within the range of frame markers but start no frame.
bool isSof(uchar marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != kDht && marker != 0xC8 && marker != 0xCC;
}

// One marker segment, with the coded data after it when it is a scan header.
struct Segment
{
    uchar marker = 0;
    qsizetype begin = 0;
    qsizetype end = 0; // past the segment, and past a scan's data
    int component = -1; // an AC scan's component index; -1 for a DC scan and any other segment
};

struct Frame
{
    // Each sampling byte packs the horizontal factor in its high four bits and the vertical in its
    // low four; hMax and vMax are the largest over the components.
    int width = 0, height = 0, count = 0;
    std::array<uchar, kMaxComponents> id {}, sampling {}, table {};
    int hMax = 1, vMax = 1;
};

// The end of a scan's coded data that starts at `at`: the next marker that is not a stuffed byte or a restart.
qsizetype codedDataEnd(const QByteArray& file, qsizetype at)
{
    for (qsizetype i = at; i + 1 < file.size(); ++i) {
        if (uchar(file[i]) != 0xFF)
            continue;
        const uchar next = uchar(file[i + 1]);
        // After 0xFF 0xFF the search moves on one byte, so fill bytes stay with the scan and the
        // result points at the 0xFF directly before the marker code.
        if (next != 0 && next != 0xFF && (next < 0xD0 || next > 0xD7))
            return i;
    }
    // Data that runs out with no marker after it is a file cut short, which Split refuses.
    return -1;
}

bool readFrame(const QByteArray& file, qsizetype at, int length, Frame& frame)
{
    // The length counts its own two bytes but not the marker, so 8 reaches just to the component
    // count at `at + 9`. Each component adds three bytes: 17 for three components.
    if (length < 8 || uchar(file[at + 4]) != 8)
        return false;
    frame.height = be16(file, at + 5);
    frame.width = be16(file, at + 7);
    frame.count = uchar(file[at + 9]);
    if (frame.width == 0 || frame.height == 0 || frame.count < 1 || frame.count > kMaxComponents
        || length != 8 + 3 * frame.count)
        return false;
    for (int c = 0; c < frame.count; ++c) {
        frame.id[size_t(c)] = uchar(file[at + 10 + 3 * c]);
        frame.sampling[size_t(c)] = uchar(file[at + 11 + 3 * c]);
        frame.table[size_t(c)] = uchar(file[at + 12 + 3 * c]);
        const int h = frame.sampling[size_t(c)] >> 4, v = frame.sampling[size_t(c)] & 15;
        if (h < 1 || h > 4 || v < 1 || v > 4)
            return false;
        frame.hMax = std::max(frame.hMax, h);
        frame.vMax = std::max(frame.vMax, v);
    }
    return true;
}

// The component index of an AC scan, -1 for a DC scan; -2 when the header makes no sense.
int scanComponent(const QByteArray& file, qsizetype at, int length, const Frame& frame)
{
    const int count = uchar(file[at + 4]);
    if (count < 1 || count > frame.count || length != 6 + 2 * count)
        return -2;
    // The spectral start follows two bytes per component: with one component, length 8, it is at
    // `at + 7`.
    const int spectralStart = uchar(file[at + 5 + 2 * count]);
    if (spectralStart == 0)
        return -1;
    if (count != 1)
        return -2;
    for (int c = 0; c < frame.count; ++c)
        if (frame.id[size_t(c)] == uchar(file[at + 5]))
            return c;
    return -2;
}

// A one-component progressive frame of component c at its own size.
QByteArray sideFrame(const Frame& frame, int c)
{
    const int h = frame.sampling[size_t(c)] >> 4, v = frame.sampling[size_t(c)] & 15;
    // Rounded up, as a component's size is defined: a 5121-wide frame with h 1 and hMax 2 gives
    // (5121 + 1) / 2 = 2561.
    const int width = (frame.width * h + frame.hMax - 1) / frame.hMax;
    const int height = (frame.height * v + frame.vMax - 1) / frame.vMax;
    // The length 11 is 8 + 3 for one component. Sampling becomes 0x11 because the size is already
    // the component's own; the id stays, as the copied scan headers refer to it.
    const char bytes[] = { char(0xFF), char(kSof2), 0, 11, 8, char(height >> 8), char(height), char(width >> 8),
        char(width), 1, char(frame.id[size_t(c)]), 0x11, char(frame.table[size_t(c)]) };
    return QByteArray(bytes, sizeof bytes);
}

} // namespace

std::optional<JpegComponentStreams> JpegComponentStreams::Split(const QByteArray& file, double leastShare)
{
    if (file.size() < 4 || uchar(file[0]) != 0xFF || uchar(file[1]) != kSoi)
        return std::nullopt;
    std::vector<Segment> segments;
    Frame frame;
    bool framed = false, ended = false;
    qsizetype at = 2;
    while (!ended) {
        while (at + 1 < file.size() && uchar(file[at]) == 0xFF && uchar(file[at + 1]) == 0xFF)
            ++at; // fill bytes before a marker
        if (at + 1 >= file.size() || uchar(file[at]) != 0xFF)
            return std::nullopt;
        Segment segment;
        segment.marker = uchar(file[at + 1]);
        segment.begin = at;
        if (segment.marker == kEoi) {
            ended = true;
            segment.end = at + 2;
            segments.push_back(segment);
            break;
        }
        if (at + 4 > file.size())
            return std::nullopt;
        const int length = be16(file, at + 2);
        // Checked against the file's size before any parser reads the segment's fields.
        segment.end = at + 2 + length;
        if (length < 2 || segment.end > file.size())
            return std::nullopt;
        if (isSof(segment.marker)) {
            if (segment.marker != kSof2 || framed || !readFrame(file, at, length, frame))
                return std::nullopt;
            framed = true;
        } else if (segment.marker == kSos) {
            if (!framed)
                return std::nullopt;
            segment.component = scanComponent(file, at, length, frame);
            // Until here the end is that of the scan header, which is where the coded data starts.
            segment.end = segment.component == -2 ? -1 : codedDataEnd(file, segment.end);
            if (segment.end < 0)
                return std::nullopt;
        } else if ((segment.marker >= 0xD0 && segment.marker <= 0xD8) || segment.marker == 0xDC
            || segment.marker == 0x01) {
            return std::nullopt; // stray restarts, a second start, a height given after the first scan
        }
        segments.push_back(segment);
        if (segments.size() > kMostSegments)
            return std::nullopt;
        at = segment.end;
    }

    std::array<qint64, kMaxComponents> sideBytes {};
    qint64 coded = 0;
    for (const Segment& s : segments)
        if (s.marker == kSos) {
            coded += s.end - s.begin;
            // DC scans (-1) and the first component's (0) stay in the main stream and count only
            // towards the total.
            if (s.component > 0)
                sideBytes[size_t(s.component)] += s.end - s.begin;
        }
    qint64 split = 0;
    for (qint64 bytes : sideBytes)
        split += bytes;
    // With a least share of 0.2, 10 MB of scans need 2 MB split off. The zero test refuses a file
    // without scans, which would otherwise pass as 0 < 0.
    if (coded == 0 || double(split) < leastShare * double(coded))
        return std::nullopt;

    JpegComponentStreams streams;
    streams.main = file.left(2);
    // File order is kept, since a table may be redefined between scans and each scan uses the
    // latest.
    for (const Segment& s : segments)
        if (s.component <= 0)
            streams.main += file.mid(s.begin, s.end - s.begin);
    for (int c = 1; c < frame.count; ++c) {
        // A component with no AC scans has nothing for a decoder of its own to read.
        if (sideBytes[size_t(c)] == 0)
            continue;
        Side side;
        side.component = c;
        side.stream = file.left(2);
        for (const Segment& s : segments) {
            // Every table goes to every side, in file order, whichever component it serves; DC
            // scans and the remaining segments are left out.
            if (s.marker == kDht || s.marker == kDqt || s.marker == kDri || s.marker == kEoi || s.component == c)
                side.stream += file.mid(s.begin, s.end - s.begin);
            else if (isSof(s.marker))
                side.stream += sideFrame(frame, c);
        }
        streams.sides.push_back(std::move(side));
    }
    return streams;
}
