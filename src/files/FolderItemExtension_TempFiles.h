#pragma once

#include "platform/Seam.h"

#include "platform/FolderItem.h"

#include <QString>

#include <functional>

// Temporary files and putting finished files in place.
namespace FolderItemExtension {

// The private folder of temporary files: a folder of this user's, mode 0700, inside the system's temporary folder
// (made when missing). Nil when the system's folder is unusable or the private one is not safely ours.
FolderItem TemporaryFolder();

// A name "VBKTemp-" + 20 characters of a-z0-9 (+ `extension`, with its dot) not yet taken in the temporary folder.
// With `create` the file is made empty, exclusively (never through a link, mode 0600). Nil when the folder is
// unusable, creation fails, or 1,000 names in a row are taken.
FolderItem GetTempFolderItemVBK(bool create, const QString& extension);

// A new, empty file in the folder of `destination` where an output is written before it is put in place, so the
// finished file never crosses a file system (see StagingFiles): without a name where the file system allows it (its
// item is then a descriptor path), else a hidden file ".VBKTemp-" + 20 characters of a-z0-9 made exclusively (never
// through a link, mode 0600). This process holds the file until PlaceTempFileVBK puts it in place or
// DiscardTempFileVBK removes it. The first time this process writes into a folder, and at most once a minute after,
// the folder's abandoned staging files are removed first. Nil when the folder is unusable or 1,000 names in a row
// are taken; `error` (when given) then gets the errno value of the last attempt.
FolderItem GetTempFileBesideVBK(const FolderItem& destination, int* error = nullptr);

// Removes a temporary file that is not to be placed; a staging file's descriptor and lock go with it at once, so
// that its space comes back. `temporary` is nil afterwards.
void DiscardTempFileVBK(FolderItem& temporary);

// Removes the staging files of `folder` that no running writer holds: those a killed or crashed run left behind.
// Returns how many were removed.
int RemoveAbandonedStagingFiles(const FolderItem& folder);

// The names' characters come from the shared generator (GlobalMethods::MasterRandom) once start-up has made it,
// else from the system's random source. A test may put in a generator of its own for the life of a
// ScopedTempNameRandom, asked for a whole number from `low` to `high`.
using RandomInRange = std::function<int(int low, int high)>;
class ScopedTempNameRandom : Seam<RandomInRange>::Scoped
{
public:
    explicit ScopedTempNameRandom(RandomInRange random);
};

// Replaces `destination` by the finished `temporary` file (PlaceTempFileVBK with replace), keeping the destination's
// owner, group and permissions. The old destination stays whole until the new one replaces it in one rename, so a
// failure never leaves neither. Each failure makes one report (the log when `silent`, else a message box) and gives
// false; the temporary file then stays for the caller. On success `destination` is refreshed (and a staging
// `temporary` nil, as after PlaceTempFileVBK).
bool ApplyTempFile(FolderItem& temporary, FolderItem& destination, bool silent);

// The English text of a file-system error code: title, two line ends, description; with `firstLineOnly` the title.
QString RetrieveFolderItemErrMsg(int code, bool firstLineOnly);

// Puts a finished temporary file at `destination` by moving it: never over an existing file (the code of EEXIST
// when the name is taken), or with `replace` over the old file in one rename after flushing the new one to disk
// (never over a folder; a flush that fails, as on a disk that could not keep the data, replaces nothing). The new
// file gets the old file's permissions, group and owner (as far as this user may give them) when it replaces one,
// else the usual permissions of a new file. A temporary file on another file system is copied beside the destination
// first (see FolderItem::MoveFileTo). Failures set the temporary file's LastErrorCode. A staging file is let go of
// once it is in place, and `temporary` is then nil: its descriptor path could soon name another file.
bool PlaceTempFileVBK(FolderItem& temporary, const FolderItem& destination, bool replace);

} // namespace FolderItemExtension
