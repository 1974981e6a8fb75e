#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// The first image of a TIFF file with its descriptive tags. A tag that is absent reads as empty or 0.
struct TiffImage
{
    PictureRef Image; // 8-bit RGB in stored row order; an alpha sample becomes the mask; smaller when reduced
    int Width = 0; // the size stored in the file
    int Height = 0;
    float XResolution = 0.0f;
    float YResolution = 0.0f;
    int ResolutionUnit = 0; // the tag's own code (1 none, 2 inch, 3 centimetre), 0 when absent
    QByteArray Copyright; // text tags: the stored bytes without the NUL
    QByteArray DateTime;
    QByteArray DocumentName;
    QByteArray HostComputer;
    QByteArray ImageDescription;
    QByteArray Model;
    QByteArray PageName;
    QByteArray Software;
    int Orientation = 0;
    int Photometric = 0;
    int PlanarConfig = 0;
    int SamplesPerPixel = 0;
    float XPosition = 0.0f;
    float YPosition = 0.0f;
    QByteArray Profile; // ICC profile, tag 34675
    QByteArray Xmp; // XMP packet, tag 700
    bool HasExtraSamples = false; // an alpha sample, or other samples beyond the colour
    qint64 BlockBytes = 0; // a decoded strip or tile
};

namespace TiffReader {

// Reads the first image of a TIFF file. The Orientation tag is recorded, not applied. A picture over the pixel
// budget is refused from its tags. False with the library's reason when the image cannot be decoded in full.
// With a box, the picture is read in bands of strips into one reduced by a power of two that still covers the box
// twice over (the other fields are those of a full read), so the full picture is never held.
bool Read(const QString& path, TiffImage& out, QString& reason, QSize reduceFor = {});
// The tags without the picture, whatever size they declare: the first directory only.
bool ReadHeader(const QString& path, TiffImage& out, QString& reason);
// The memory a full read of the file holds, from its first directory: the picture, its mask for extra samples, and
// the library's buffer of one strip or tile.
std::optional<qint64> DecodingBytes(const QString& path);

} // namespace TiffReader
