#pragma once

#include <QString>

// Hidden files beside a destination that an output is written into before it is renamed into place. While a file
// stays at its staging name, the process writing it holds an exclusive flock on it (the kernel drops the lock when
// the process ends, however it ends), so a staging file that nobody holds was left by a writer that is gone: a
// killed or crashed run. Such files are removed; a file another running instance holds is never touched.
namespace StagingFiles {

// Makes `path` exclusively (never through a link, mode 0600) and holds it until it leaves that name (renamed into
// place or deleted). 0, or an errno value; EEXIST also when a sweep removed the new file before it was held.
int CreateHeld(const QString& path);

// Removes the files of `folder` named `prefix` + `length` characters of a-z0-9 that no running writer holds.
// Folders, links and what this user may not open are left alone. Returns how many were removed.
int RemoveAbandoned(const QString& folder, const QString& prefix, int length);

} // namespace StagingFiles
