#pragma once

#include <QString>

#include <cstdio>

// The file side of the writers: how an output file is opened and finished.
namespace Codecs::WriterFile {

// Opens path for writing, truncating it; a symbolic link is refused (the temporary file was created by us and
// must not be swapped for a link). Returns null with the system's reason in *reason on failure.
FILE* Open(const QString& path, QString* reason);
// Flushes and closes a stream opened by Open. False (with the reason) when any buffered byte could not be written.
bool Close(FILE* stream, QString* reason);
// The system's text for an errno value.
QString Reason(int errorNumber);

} // namespace Codecs::WriterFile
