#pragma once

#include "platform/codecs/GifModel.h"
#include "platform/codecs/WriteResult.h"
#include "platform/FolderItem.h"

#include <QString>

namespace GifWriter {

// Writes the model as a GIF89a file at `path` (created or truncated; a symbolic link is refused): the logical
// screen, then every extension and image block in order, each frame's rows from Data (in pass order for an
// interlaced frame). A model that cannot be written as it is fails with a reason and leaves the file
// untouched: no frame, a frame without any colour table or with an empty one, an index outside its frame's table,
// a table of more than 256 entries, a size or offset beyond 16 bits, a sub-block of more than 255 bytes. Empty
// sub-blocks and blocks of other kinds are left out. The library's or the system's reason when writing fails; the
// caller removes the partial file.
Codecs::WriteResult Write(const QString& path, const GIFMBS& gif);

// Writes the model into the file; true when the whole file was written, else false with the reason in `reason`
// when given.
bool SaveAsGIFMBS(const FolderItem& file, const GIFRef& gif, QString* reason = nullptr);

} // namespace GifWriter
