#pragma once

#include <QString>

// The job's shared module: output format tables (here) and the preset look-ups of the preset store.
namespace CoreEngine {

// The image format code shared by settings (NewFormatKind), source items (SourceType) and the engine.
enum FormatKind : qint32 {
    FormatUnknown = -1, // a source whose format was not recognised; never an output
    FormatUnchanged = 0, // keep the source's format (settings only)
    FormatPNG = 1,
    FormatJPEG = 2,
    FormatGIF = 3,
    FormatTIFF = 4,
    FormatPhotoshop = 5,
    FormatPICT = 6,
    FormatBMP = 7,
    FormatSGI = 8,
    FormatMacPaint = 9,
    FormatTarga = 10,
    FormatJPEG2000 = 11,
    FormatQuickTimeImage = 12,
};

// The output file extension with its dot (".jpg", ".tiff"...) for codes 1 to 12; empty for any other code.
QString FileType2Extension(qint32 code);
// The four-character exporter type ("8BPS", ".SGI", "jp2 "...) for codes 4 to 12; empty for any other code.
QString FileType2QTCode(qint32 code);

} // namespace CoreEngine
