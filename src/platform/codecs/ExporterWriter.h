#pragma once

#include <QByteArray>
#include <QString>

class Picture;

namespace Codecs {

// The outcome of an export: lastError 0 when the whole file was written, else the code and the reason.
struct ExportResult
{
    int lastError = 0;
    QString reason;
};

// Error codes of Export.
constexpr int kExportUnknownType = -2003; // no exporter for the type code; the file was not touched
constexpr int kExportCannotOpen = -2004; // the file could not be opened; it was not touched
constexpr int kExportFailed = -2002; // the encoder or a write failed; the file holds what was written

// Encodes a picture into the file at path (created or truncated; a symbolic link is refused) in the format of a
// four-character exporter type code: "8BPS" Photoshop (the mask kept as alpha), "PICT", "BMPf", ".SGI", "TPIC"
// (Targa), "jp2 " (JPEG 2000), "PNTG" (MacPaint) and "qtif" (QuickTime Image); the other formats get the picture's
// colour only. The encoders write straight to the file, so no copy of the encoded file is kept in memory. Quality
// is on the scale 0 to 1024, where 1024 is lossless; only JPEG 2000 and QuickTime Image use it.
ExportResult Export(const QByteArray& typeCode, const Picture& picture, int compressionQuality, const QString& path);

} // namespace Codecs
