#pragma once

#include "platform/codecs/ReaderEntries.h"
#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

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

// Reads the first image of a TIFF file. The Orientation tag is recorded, not applied. A picture over the pixel budget
// is refused from its tags. False with the library's reason when the image cannot be decoded in full. With a box,
// the picture is read in bands of strips into one reduced by a power of two that still covers the box twice over (the
// other fields are those of a full read), so the full picture is never held. A header read takes the first directory
// only. A full read holds the picture, its mask for extra samples, and the library's buffer of one strip or tile.
class TiffReader : public ReaderEntries<TiffReader, TiffImage, &TiffImage::HasExtraSamples, &TiffImage::BlockBytes>
{
    friend ReaderEntries;
    static bool Decode(const QString& path, TiffImage& out, QString& reason, QSize reduceFor, bool headerOnly);
};
