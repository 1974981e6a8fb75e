#pragma once

#include <QString>

#include "job/TWSettings.h"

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

} // namespace CoreEngine
