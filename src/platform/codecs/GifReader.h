#pragma once

#include "platform/codecs/GifModel.h"

#include <QString>

namespace GifReader {

// Reads a whole GIF file into the model: the logical screen and every extension and image block in file order,
// the data sub-blocks of each extension kept under it, and each frame's pixels de-interlaced to top-down rows.
// A frame over the pixel budget, or frames that together hold more than the budget, refuse the file before they
// are allocated. A file that breaks off after at least one whole frame keeps the blocks before the break (many
// GIFs lack their trailer). Null with giflib's reason when no frame could be read.
GIFRef Read(const QString& path, QString& reason);

} // namespace GifReader
