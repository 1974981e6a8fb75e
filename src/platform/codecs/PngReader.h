#pragma once

#include "platform/codecs/ReaderEntries.h"
#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// A decoded PNG with its header values and ICC profile.
struct PngImage
{
    PictureRef Image; // 8-bit RGB; an alpha channel or a tRNS chunk becomes the mask; smaller when reduced
    int Width = 0; // the size stored in the file
    int Height = 0;
    int BitDepth = 0; // from IHDR
    int ColorType = 0;
    int InterlaceType = 0;
    int Interlacing = 0; // passes the decoder made: 7 for Adam7, else 1
    bool HasProfile = false;
    QByteArray ProfileName;
    int ProfileCompression = 0;
    QByteArray Profile; // decompressed
    bool Damaged = false; // the image data broke off: rows it did not reach are grey
    QString Damage; // why it broke off ("The file is cut short..." or libpng's error); empty when not Damaged
    bool HasTransparency = false; // an alpha channel or a tRNS chunk
};

// Reads a PNG file without gamma correction, 16-bit samples reduced to 8. A picture over the pixel budget is refused
// from its header; CRC errors are tolerated and image data that breaks off keeps what decoded. With a box, a picture
// that is not interlaced is read row by row into one reduced by a power of two that still covers the box twice over
// (the other fields are those of a full read), so the full picture is never held. A header read takes the chunks
// before the image data only, with the same limits on what they may hold. A full read holds the picture and, for
// transparency, its mask.
class PngReader : public ReaderEntries<PngReader, PngImage, &PngImage::HasTransparency>
{
    friend ReaderEntries;
    static bool Decode(const QString& path, PngImage& out, QString& reason, QSize reduceFor, bool headerOnly);
};
