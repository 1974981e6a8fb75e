#pragma once

#include <QByteArray>
#include <QString>

class Picture;

namespace Codecs {

// The outcome of an export: the whole encoded file, or lastError not 0 with the reason.
struct ExportResult
{
    QByteArray data;
    int lastError = 0;
    QString reason;
};

// Error codes of Export.
constexpr int kExportUnknownType = -2003; // no exporter for the type code
constexpr int kExportFailed = -2002; // the encoder failed

// Encodes a picture into memory in the format of a four-character exporter type code: "8BPS" Photoshop (the mask
// kept as alpha), "PICT", "BMPf", ".SGI", "TPIC" (Targa), "jp2 " (JPEG 2000), "PNTG" (MacPaint) and "qtif"
// (QuickTime Image); the other formats get the picture's colour only. Quality is on the scale 0 to 1024, where
// 1024 is lossless; only JPEG 2000 and QuickTime Image use it.
ExportResult Export(const QByteArray& typeCode, const Picture& picture, int compressionQuality);

} // namespace Codecs
