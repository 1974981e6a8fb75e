#pragma once

#include "platform/AppBundle.h"
#include "platform/FolderItem.h"

#include <QString>
#include <QStringList>

// The file-system library's free functions: file names and their extensions, POSIX paths, and support files in the
// application bundle or the user's data folder. No state; any thread. (Temporary files and text files are in
// FolderItemExtension_TempFiles.h and FolderItemExtension_TextFiles.h.)
namespace FolderItemExtension {

// The longest name a folder entry may have, in UTF-8 bytes.
constexpr int kMaxNameBytes = 255;
// The line break of the library's messages to the user.
inline const QString kEndOfLine = QStringLiteral("\n");

// ".jpg" for "photo.jpg", "." for a name ending in a dot; empty without an extension (also for ".profile").
QString FileExtension(const QString& name);
// The name less its last extension: "archive.tar" for "archive.tar.gz"; ".profile" and "README" stay.
QString FileNameWithoutExtension(const QString& name);
// The name with its extension replaced by `newExtension` (passed with its dot, appended as it is). The base is cut
// so that the whole fits in 255 UTF-8 bytes, at a character boundary; for ASCII that is 255 characters.
QString FileNameWithNewExtension(const QString& name, const QString& newExtension);
// The longest start of `text` of whole characters (grapheme clusters) that fits in `maxBytes` of UTF-8.
QString CutToUTF8Bytes(const QString& text, int maxBytes);

// Walks the names below `base`; the item when its parent folder exists (the item itself need not), else nil.
FolderItem GetSubFolderItem(const FolderItem& base, const QStringList& names);
// A support file: in the user's data folder "com.velbrooksw.Tarnwick" when `userData`, else in the bundle's
// Resources/, then "Internals/Resources" beside the bundle, then the bundle's parent folder. Nothing is created.
// With no names: the first existing of those folders.
FolderItem GetLocalSupportFileVBK(bool userData, const QStringList& names = {});
// The program's folder of state kept between runs: $XDG_STATE_HOME/com.velbrooksw.Tarnwick (~/.local/state when the
// variable is unset or not absolute). Nothing is created.
QString StateFolderPath();
// The program's folder of files it can make again: $XDG_CACHE_HOME/com.velbrooksw.Tarnwick (~/.cache likewise).
// Nothing is created.
QString CacheFolderPath();
// A framework bundle by name, searched like a support file in "Frameworks" folders; nil when there is none.
FolderItem GetFramework(const QString& name);

// The POSIX path of the file; with `abbreviate`, a leading home path becomes "~" (a plain prefix test). An empty
// path is logged ("Failed to get UNIX path for file: ") and given as an empty text.
QString UnixPathVBK(const FolderItem& file, bool abbreviate = false);
// A leading "~" becomes the home path; any other path comes back unchanged.
QString PathToAbsoluteVBK(const QString& path);
// The item of a POSIX path, "~" expanded; nil for a path that is not absolute.
FolderItem PathToFolderItemVBK(const QString& path);
AppBundle BundleVBK(const FolderItem& folder);

} // namespace FolderItemExtension
