#pragma once

#include "foundation/ThreadPoller.h"

#include <functional>
#include <memory>
#include <vector>

class FoundItemVBK;
class ThumbnailStore;

// The main window's rows whose files the program has read again (a preview, a run): a file changed since it was
// listed has its row made again, so that the list shows the picture and size the preview and the run take, not the
// ones the file had. The files are looked at on a worker, one at a time; rows asked about meanwhile wait for the
// next. Going, it kills the worker.
class ChangedRows
{
public:
    // `replace` runs on the main thread for each row made again: the listed item and the one made of the file now.
    using Replace
        = std::function<void(const std::shared_ptr<FoundItemVBK>& listed, const std::shared_ptr<FoundItemVBK>& made)>;
    ChangedRows(std::shared_ptr<ThumbnailStore> thumbnails, Replace replace);

    // The files of these rows were read again.
    void FilesRead(const std::vector<std::shared_ptr<FoundItemVBK>>& items);

private:
    void startWorker();

    std::shared_ptr<ThumbnailStore> m_thumbnails;
    Replace m_replace;
    std::vector<std::shared_ptr<FoundItemVBK>> m_waiting;
    ThreadPoller m_poller { 10 };
};
