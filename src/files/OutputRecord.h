#pragma once

#include "platform/FolderItem.h"

#include <QString>

// The outputs this program has written, so that a later run tells its own earlier output from a person's photo of the
// same name. One line per output in a record under $XDG_STATE_HOME/com.velbrooksw.Tarnwick/ (~/.local/state when
// unset): the finished file's device, inode, size and modification time. A file whose size or time differs from its
// line was changed by another program since, and is no longer ours. The record keeps about the last 40,000 outputs.
// Nothing here fails a write or reports anything: a record that cannot be read or written means "not ours". Any
// thread.
namespace OutputRecord {

// The record's file.
QString RecordPath();

// Puts a finished temporary file at `destination` (FolderItemExtension::PlaceTempFileVBK) and, once it is there,
// records it. The rename keeps the file's inode and times, so the line taken before the move names the output.
bool PlaceOutput(FolderItem& temporary, const FolderItem& destination, bool replace);

// Whether `file` is a regular file that the record names with its present device, inode, size and time.
bool IsOurOutput(const FolderItem& file);

} // namespace OutputRecord
