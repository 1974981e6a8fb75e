#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The XML form of a property list and the safe writing of a file.
namespace PlistFile {

// The one value inside a well-formed "plist" document. Anything else (not XML, truncated, a wrong element, a value
// that does not read as its kind, nesting deeper than 256) gives nothing and the reason in `error`.
std::optional<PlistValue> Parse(const QByteArray& xml, QString* error = nullptr);

// The document for a value. Characters that XML cannot carry (control characters, lone surrogates) are written
// as U+FFFD so that the document always parses again; dates keep whole seconds.
QByteArray Write(const PlistValue& value);

// Replaces the file at `path` with `bytes` so that a reader sees the old or the new contents, never a mix: a
// temporary file in the same folder (mode 0600) is written, flushed to disk and renamed over the path. The folder
// is made (mode 0700) when missing; a symbolic link keeps pointing at its replaced target. The empty text on
// success, else the reason.
QString WriteAtomically(const QString& path, const QByteArray& bytes);

// Renames the file at `path` to a name beside it that is not taken ("<name>.damaged-<stamp>", then "-2"...),
// never replacing a file. The new path, or nothing when the rename failed.
std::optional<QString> MoveAside(const QString& path, const QString& tag);

} // namespace PlistFile
