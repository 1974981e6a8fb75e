#pragma once

#include <QString>

#include <functional>

// Files beside a destination that an output is written into before it is put in place. Where the file system allows
// it, such a file has no name until it is whole (O_TMPFILE): however the program ends, nothing of it is left, and it
// is written through its descriptor path (DescriptorPath). Elsewhere it has a hidden name, and while it stays at that
// name the process writing it holds an exclusive flock on it (the kernel drops the lock when the process ends,
// however it ends), so a staging file that nobody holds was left by a writer that is gone: a killed or crashed run.
// Such files are removed; a file another running instance holds is never touched. Either kind is held by this
// process, descriptor and lock, only until it is placed or discarded: then the drive can be unmounted and a
// discarded file's space comes back.
namespace StagingFiles {

// A nameless file in `folder`, held: its descriptor path, or empty where the file system makes none.
QString CreateNameless(const QString& folder);

// Makes `path` exclusively (never through a link, mode 0600) and holds it. 0, or an errno value; EEXIST also when a
// sweep removed the new file before it was held.
int CreateHeld(const QString& path);

// Whether `path` is a staging file this process holds.
bool IsHeld(const QString& path);

// Puts the held file `path` at `destination`: never over an existing name (EEXIST), or with `replace` over the file
// there in one rename, flushed to disk first (a flush that fails replaces nothing: its errno value is the result). A
// nameless file that replaces goes through a hidden name that `hiddenName` gives (a name in the destination's
// folder), held like a named staging file until the rename. Once the file is in place this process lets go of it.
// 0, or an errno value; the file stays held after a failure.
int Place(const QString& path, const QString& destination, bool replace, const std::function<QString()>& hiddenName);

// Removes the held file `path` (a named one only while it is still at its name) and lets go of it. False when
// `path` is no staging file this process holds.
bool Discard(const QString& path);

// Removes the files of `folder` named `prefix` + `length` characters of a-z0-9 that no running writer holds.
// Folders, links and what this user may not open are left alone. Returns how many were removed.
int RemoveAbandoned(const QString& folder, const QString& prefix, int length);

} // namespace StagingFiles
