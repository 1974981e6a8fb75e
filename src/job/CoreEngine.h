#pragma once

#include <QString>

#include "job/TWSettings.h"
#include "platform/Picture.h"

#include <memory>

class PictureVBK;

// The job's shared module: the output format tables and the preset look-ups over the preset store.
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

// Preset look-ups over LocalPreferences (main thread only). Identities compare without ASCII case.

// A new identity that no user preset has: 32 upper-case hexadecimal digits of a random UUID.
QString GenerateNewPresetUID();
// The user preset named by the preference "CurrentPresetUID", else the default preset (null before the presets are
// loaded). The shared record: edits through it are edits of the preset.
TWSettingsRef GetCurrentPreset();
// The first user preset with that identity, or null.
TWSettingsRef GetPresetRefForUID(const QString& uid);
// Removes the first user preset with that identity; beeps when there is none. Neither saves nor touches
// "CurrentPresetUID": the caller does what it needs.
void DeletePresetForUID(const QString& uid);

// The list's placeholder for a row without a thumbnail: a light grey rounded tile, clear outside its rounded shape,
// with a ring as wide as the border at about 73 % opacity and the inside at 20 %. The pair has the 1x member at
// width x height with a border of width / 32 (rounded up) and the 2x member at twice the size and border.
std::shared_ptr<PictureVBK> GetBlankImage(int width, int height);
// One member of the pair drawn at the scale. The corner ellipses are half the 1x width across at every scale.
PictureRef GetBlankImage(int width, int height, int scale, int border);

} // namespace CoreEngine
