#pragma once

#include "platform/Picture.h"
#include "platform/PictureRows.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A decoded JPEG with the markers the program keeps.
struct JpegImage
{
    PictureRef Image; // no mask; at a reduced size when the read was asked to reduce
    int Width = 0; // the size stored in the file
    int Height = 0;
    int XDensity = 0; // the JFIF density and unit (0 none, 1 per inch, 2 per centimetre)
    int YDensity = 0;
    int DensityUnit = 0;
    QByteArray Profile; // the ICC profile, joined from its APP2 chunks
    QByteArray Xmp; // the first XMP APP1 payload, namespace included
    QByteArray Exif; // the first EXIF APP1 payload, "Exif\0\0" included
    bool Damaged = false; // decoding stopped early: the rows it did not reach are grey
    QString Damage; // what the decoder said of a damaged file ("Premature end of JPEG file"); empty when not Damaged
};

namespace JpegReader {

// Reads a JPEG file, stored orientation kept, greyscale and CMYK converted to RGB. A picture that exceeds the pixel
// budget is refused from its header. A file damaged after decoding began keeps the rows that decoded. With a box,
// the picture is decoded at 1/2, 1/4 or 1/8 of its size when it still covers the box twice over (the other fields
// are those of a full read); at 1/8 a progressive file is read only up to its DC scans, so its pixels may differ
// from a full read's by a few levels, and damage in later scans goes unseen. False with the library's reason when no
// picture comes out.
bool Read(const QString& path, JpegImage& out, QString& reason, QSize reduceFor = {});
// As Read without a box, but a large progressive file is decoded on several threads at once (its components' scans)
// into the same pixels: sooner, for a little more processor time and the file held in memory meanwhile.
bool ReadSideBySide(const QString& path, JpegImage& out, QString& reason);
// The rows a full read hands its picture to, from the header's fields (the markers, the stored size); none to read
// the picture whole.
using RowsFor = std::function<std::unique_ptr<PictureRows>(const JpegImage& header)>;
// As Read without a box, but the picture's rows go to the rows `rowsFor` gives, one by one as they are decoded (a
// multi-scan file's once all its scans are in), and Image is what they make: the whole picture is never held. Rows
// that damage left undecoded are handed over grey, as Read paints them.
bool ReadRows(const QString& path, JpegImage& out, QString& reason, const RowsFor& rowsFor);
// The header's fields without the picture or the profile, whatever size it declares: the markers before the first
// scan only.
bool ReadHeader(const QString& path, JpegImage& out, QString& reason);

// The memory a full read of the file holds at its height: the picture, and a multi-scan file's coefficient arrays
// (the largest part of a progressive decode); nothing when the header cannot be read. With `rows`, that of a read
// that hands its rows over instead: the rows being decoded and the arrays, held compact (at most what the file's
// size lets them take).
std::optional<qint64> DecodingBytes(const QString& path, bool rows = false);

// The scale denominator (1, 2, 4 or 8) used for a picture of the size fitted into the box.
int ReductionFor(int width, int height, QSize box);

} // namespace JpegReader
