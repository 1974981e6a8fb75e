#pragma once

#include "foundation/ThreadPoller.h"

#include <functional>
#include <memory>
#include <vector>

class SmartFolderItemVBK;

// The main window's look-ups of its painted rows' files. A paint reads only what each file's last look-up found, since
// one that has gone can take its whole folder to search for; the files it painted are looked up again here, on a
// worker once the paint is over. One worker at a time; files painted meanwhile wait for the next. Going, it kills
// the worker.
class RowFileLookups
{
public:
    // `changed` runs when a look-up found another file or name than before: the list paints again, which looks its
    // rows up once more and settles when nothing changes.
    explicit RowFileLookups(std::function<void()> changed);

    void LocateAfterPaint(const std::shared_ptr<SmartFolderItemVBK>& file);

private:
    void schedule();
    void locatePaintedFiles();

    std::function<void()> m_changed;
    std::vector<std::shared_ptr<SmartFolderItemVBK>> m_filesToLocate;
    ThreadPoller m_poller { 10 };
    bool m_scheduled = false;
};
