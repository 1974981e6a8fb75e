/*
 * Finds the Orientation entry in an EXIF payload, rewrites it, and turns pictures to match. One
 * parser locates the entry for both FromExif and ExifMadeUpright, so the value read and the value
 * overwritten are the same bytes. MakeUpright works from the number alone and leaves the EXIF
 * block to the caller.
 */
#include "platform/codecs/Orientation.h"

#include "platform/Exceptions.h"

#include <QtEndian>
#include <QTransform>

#include <optional>

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;
constexpr qsizetype kTiffStart = 6; // after "Exif\0\0"

// Where the Orientation entry's value lies in the payload and whether the block is big-endian.
struct EntryAt
{
    qsizetype offset;
    bool bigEndian;
};

quint16 read16(const QByteArray& b, qsizetype at, bool big)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
}

quint32 read32(const QByteArray& b, qsizetype at, bool big)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

std::optional<EntryAt> orientationEntry(const QByteArray& exif)
{
    // The 8 bytes after the prefix are the TIFF header, so the reads up to offset 13 below stay
    // inside the payload.
    if (exif.size() < kTiffStart + 8 || !exif.startsWith(QByteArray("Exif\0\0", 6)))
        return std::nullopt;
    const QByteArray order = exif.mid(kTiffStart, 2);
    if (order != "II" && order != "MM")
        return std::nullopt;
    const bool big = order == "MM";
    // IFD offsets count from the TIFF header: a stored 8 gives 14 here. The 64-bit sum keeps a
    // huge stored offset from wrapping past the bounds check.
    const qint64 ifd = kTiffStart + qint64(read32(exif, kTiffStart + 4, big));
    if (ifd + 2 > exif.size())
        return std::nullopt;
    const int count = read16(exif, ifd, big);
    for (int i = 0; i < count; ++i) {
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        if (entry + 12 > exif.size())
            return std::nullopt;
        // A single SHORT lies in the first two bytes of the value field in either byte order,
        // hence entry + 8.
        if (read16(exif, entry, big) == kOrientationTag && read16(exif, entry + 2, big) == kShortType
            && read32(exif, entry + 4, big) == 1)
            return EntryAt { entry + 8, big };
    }
    return std::nullopt;
}

QImage transformed(const QImage& image, int orientation)
{
    if (image.isNull())
        return image;
    QImage result;
    switch (orientation) {
    case 2:
        result = image.mirrored(true, false);
        break;
    case 3:
        result = image.mirrored(true, true);
        break;
    case 4:
        result = image.mirrored(false, true);
        break;
    case 5:
        // The clockwise turn sends the top-left pixel to the top right and the mirror brings it
        // back: a transpose.
        result = image.transformed(QTransform().rotate(90)).mirrored(true, false);
        break;
    case 6:
        result = image.transformed(QTransform().rotate(90));
        break;
    case 7:
        result = image.transformed(QTransform().rotate(270)).mirrored(true, false);
        break;
    case 8:
        result = image.transformed(QTransform().rotate(270));
        break;
    default:
        return image;
    }
    // The source was not null, so a null result means the copy could not be allocated.
    if (result.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not turn the picture upright"));
    return result;
}

} // namespace

namespace Orientation {

int FromExif(const QByteArray& exif)
{
    const std::optional<EntryAt> at = orientationEntry(exif);
    return at ? read16(exif, at->offset, at->bigEndian) : 0;
}

QByteArray ExifMadeUpright(const QByteArray& exif)
{
    const std::optional<EntryAt> at = orientationEntry(exif);
    if (!at)
        return exif;
    // Writing through data() detaches the copy, so the caller's payload keeps its old value.
    QByteArray upright = exif;
    auto* p = reinterpret_cast<uchar*>(upright.data() + at->offset);
    if (at->bigEndian)
        qToBigEndian<quint16>(1, p);
    else
        qToLittleEndian<quint16>(1, p);
    return upright;
}

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

void MakeUpright(Picture& picture, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return;
    // Both copies are made before either is stored, so a throw leaves picture and mask unturned
    // together.
    QImage image = transformed(picture.Image(), orientation);
    QImage mask = transformed(picture.Mask(), orientation);
    picture.Image() = std::move(image);
    picture.SetMask(std::move(mask));
}

} // namespace Orientation
