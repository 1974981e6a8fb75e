#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

// A decoded PNG with its header values and ICC profile.
struct PngImage
{
    PictureRef Image; // 8-bit RGB; an alpha channel or a tRNS chunk becomes the mask
    int BitDepth = 0; // from IHDR
    int ColorType = 0;
    int InterlaceType = 0;
    int Interlacing = 0; // passes the decoder made: 7 for Adam7, else 1
    bool HasProfile = false;
    QByteArray ProfileName;
    int ProfileCompression = 0;
    QByteArray Profile; // decompressed
    bool Damaged = false; // the image data broke off: rows it did not reach are grey
};

namespace PngReader {

// Reads a PNG file without gamma correction, 16-bit samples reduced to 8. A picture over the pixel budget is
// refused from its header; CRC errors are tolerated and image data that breaks off keeps what decoded. False with
// the library's reason when no picture comes out.
bool Read(const QString& path, PngImage& out, QString& reason);

} // namespace PngReader
