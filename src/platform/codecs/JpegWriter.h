#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

class Picture;

namespace Codecs {

// What a JPEG/JFIF output carries besides the pixels.
struct JpegWriteOptions
{
    int quality = 75; // 0 to 100; the library reads 0 as 1
    int xDensity = 72; // JFIF density; kept within 1..65535
    int yDensity = 72;
    int densityUnit = 1; // 0 no unit (aspect ratio only), 1 dots per inch, 2 dots per centimetre
    QByteArray exif; // APP1 payload written as given, its "Exif\0\0" header included
    QByteArray xmp; // APP1 payload written as given, its XMP namespace header included
    QByteArray icc; // the whole profile, split over as many APP2 segments as it needs; only an RGB profile is written
};

// The largest width or height a JPEG holds, and the code an encode of a larger picture fails with.
constexpr int kJpegMaxDimension = 65500;
int JpegTooLargeErrorCode();
// The library's message for that code.
QString JpegTooLargeReason();
// The code of an output file that could not be opened or written.
int JpegFileWriteErrorCode();

// The outcome of one encode: errorCode 0 on success, else the library's message code (an open or write failure of
// the file is the library's "file write" code), with its text in reason.
struct JpegWriteResult
{
    int errorCode = 0;
    QString reason;
    bool ok() const { return errorCode == 0; }
};

// Encodes the colour of the picture (a mask is ignored: JPEG has no transparency) into the file at path, which is
// created or truncated and is closed on return, complete or not.
JpegWriteResult WriteJpeg(const QString& path, const Picture& picture, const JpegWriteOptions& options);
// The same into a stream that the caller owns.
JpegWriteResult WriteJpeg(FILE* stream, const Picture& picture, const JpegWriteOptions& options);

} // namespace Codecs
