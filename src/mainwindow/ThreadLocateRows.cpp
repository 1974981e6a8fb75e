/*
 * Compares what each file's look-up gave before and after a fresh GetFile; any difference sets
 * Changed, which this loop never clears again.
 */
#include "mainwindow/ThreadLocateRows.h"

#include "files/SmartFolderItemVBK.h"

void ThreadLocateRows::RunBody()
{
    for (const std::shared_ptr<SmartFolderItemVBK>& file : Files) {
        const SmartFolderItemVBK::Found before = file->GetLastFound();
        file->GetFile();
        const SmartFolderItemVBK::Found after = file->GetLastFound();
        if (after.file != before.file || after.displayName != before.displayName)
            Changed = true;
        CheckPoint();
    }
}
