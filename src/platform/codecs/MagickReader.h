#pragma once

#include "platform/Picture.h"

#include <QString>

namespace MagickReader {

// Reads the first image of a file in any format ImageMagick decodes, with its alpha as the mask. The file is read
// into memory and handed over as data: ImageMagick never interprets the path. The extension only hints at the
// format for files without a signature (Targa). Plain text, vector drawings, camera raw files and video are refused
// before anything is decoded; a picture over the pixel budget, or one far larger than the file's bytes could hold,
// is refused from its header, found by pinging before the decode. Null with the reason when nothing decodes; never
// throws for a bad file.
PictureRef Read(const QString& path, QString& reason);

} // namespace MagickReader
