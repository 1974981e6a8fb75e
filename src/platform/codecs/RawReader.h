#pragma once

#include "platform/Picture.h"

#include <QString>

#include <optional>

namespace RawReader {

// Reads a camera raw file (DNG, CR2, CR3, NEF, ARW, ORF, RW2, RAF, PEF, SRW...) through LibRaw: demosaiced with the
// white balance the camera recorded, 8-bit sRGB, turned upright as the camera says. The file is read into memory
// first, so that only a regular file is read. A picture over the pixel budget, or far larger than the file could
// hold, is refused from the file's header before it is developed. Null with the reason when nothing decodes; never
// throws for a bad file.
PictureRef Read(const QString& path, QString& reason);
// The memory a read holds at its fullest, from the file's header: the file itself, the photosites, and LibRaw's
// 16-bit working picture beside the developed one and the picture.
std::optional<qint64> DecodingBytes(const QString& path);

} // namespace RawReader
