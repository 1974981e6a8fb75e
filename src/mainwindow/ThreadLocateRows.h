#pragma once

#include "foundation/ThreadVBK.h"

#include <atomic>
#include <memory>
#include <vector>

class SmartFolderItemVBK;

// Looks the painted rows' files up again off the main thread. A paint of the source list reads only what each
// file's last look-up found, so a file that has gone (whose look-up may search its whole folder) never holds up
// the window; this worker keeps the rows following files that are renamed, moved or deleted.
class ThreadLocateRows : public ThreadVBK
{
public:
    // Start field: the files to look up.
    std::vector<std::shared_ptr<SmartFolderItemVBK>> Files;
    // Whether a look-up found another file or name than the one before; read once the worker has ended.
    std::atomic<bool> Changed { false };

protected:
    void RunBody() override;
};
