#pragma once

#include "platform/codecs/GifModel.h"

#include <QString>

#include <optional>

namespace GifReader {

// Reads a whole GIF file into the model: the logical screen and every extension and image block in file order,
// the data sub-blocks of each extension kept under it, and each frame's pixels de-interlaced to top-down rows.
// A frame over the pixel budget, or frames that together hold more than the budget, refuse the file before they
// are allocated. A file that breaks off after at least one whole frame keeps the blocks before the break (many
// GIFs lack their trailer). Null with giflib's reason when no frame could be read.
// With firstFrameOnly, the model ends after the first frame; the rest of the file is still walked (without decoding
// it), so that a file whose frames together exceed the budget is refused as a whole read refuses it.
// `damage`, when given, tells why a file that broke off after a whole frame was kept short (it is cut short); empty
// when every frame was read.
GIFRef Read(const QString& path, QString& reason, bool firstFrameOnly = false, QString* damage = nullptr);
// The memory a read holds, from the file's blocks without decoding a frame: the model's frames (only the first with
// firstFrameOnly), and the first frame made a picture with its mask, as the importer makes it.
std::optional<qint64> DecodingBytes(const QString& path, bool firstFrameOnly = false);

} // namespace GifReader
