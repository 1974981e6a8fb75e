/*
 * Lets a hook fail chosen file steps: Check returns the hook's errno value, or 0 to go on when no
 * hook is set.
 */
#include "platform/FolderItemFaults.h"

namespace FolderItemFaults {

namespace {

Seam<Hook>& hookSeam()
{
    static Seam<Hook> seam;
    return seam;
}

} // namespace

int Check(Step step, const QString& path)
{
    const Hook hook = hookSeam().Get();
    return hook ? hook(step, path) : 0;
}

} // namespace FolderItemFaults

ScopedFolderItemFaults::ScopedFolderItemFaults(FolderItemFaults::Hook hook)
    : Scoped(FolderItemFaults::hookSeam(), std::move(hook))
{
}
