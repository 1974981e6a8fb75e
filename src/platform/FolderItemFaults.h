#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>

// A test seam into the file operations of FolderItem: a hook asked before each system call of a copy, move,
// replacement or removal, with the path the call acts on (for a rename, the file being renamed; for a write, the
// file written; for Read, the item whose readability is asked or whose folder is listed). It answers 0 to let the
// call run, or an errno value that the call then fails with (for Sync, the flush of a finished file to disk; for
// Close, the closing of a file a writer wrote, which closes it all the same, as the system does). Tests run as root,
// where permissions cannot make a call fail.
namespace FolderItemFaults {

enum class Step { Create, Write, Sync, Close, Rename, Remove, Chmod, Chown, Read };

using Hook = std::function<int(Step step, const QString& path)>;

// The errno value the hook asks for, or 0.
int Check(Step step, const QString& path);

} // namespace FolderItemFaults

// Puts a hook in for the life of this object.
class ScopedFolderItemFaults : Seam<FolderItemFaults::Hook>::Scoped
{
public:
    explicit ScopedFolderItemFaults(FolderItemFaults::Hook hook);
    using Scoped::Previous;
};
