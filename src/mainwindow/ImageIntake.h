#pragma once

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class FolderItem;
class FoundItemVBK;
class ListedFiles;
class ThreadAddItem;
class ThumbnailStore;

// The main window's intake of dropped and chosen files and folders: one reading thread per item, in the order the
// items were given, at most four running at once. What the threads find reaches the window oldest thread first, so
// rows keep the order of the items whichever thread finishes first. A file is listed once: what the list holds
// already (by canonical path) is left out, whether a thread meets it or two threads find the same file. What could
// not be added, and how many files were listed already, is kept until the intake is idle, for the window to tell.
class ImageIntake
{
public:
    ImageIntake();
    ~ImageIntake();
    ImageIntake(const ImageIntake&) = delete;
    ImageIntake& operator=(const ImageIntake&) = delete;

    // The intake threads, queued, running or ended and not yet dropped, in the order they were added.
    const QList<std::shared_ptr<ThreadAddItem>>& xThreadAddItems() const { return m_threads; }
    bool IsIdle() const { return m_threads.isEmpty(); }

    // Queues a thread for the item; `ownerWake` brings the scheduler's next visit forward when it waits or ends.
    void Add(const FolderItem& item, std::function<void()> ownerWake);

    // One visit of the scheduler: starts queued threads oldest first while fewer than four run, hands what the oldest
    // thread found to `list`, less the files listed already, and drops the ended ones. A later thread that waits is
    // resumed at once and keeps its items until every thread before it has ended.
    using ListItems = std::function<void(const QList<std::shared_ptr<FoundItemVBK>>&)>;
    void Tick(const ListItems& list);

    // The list's rows of these items are gone: their files may be added again.
    void Unlisted(const QList<std::shared_ptr<FoundItemVBK>>& items);

    // Kills every thread and waits for them to leave their work: what they held is never listed.
    void KillAll();

    // What the ended threads did not add, since the last call: files that look like pictures but could not be
    // added, files that could not be opened for their names, and how many files were listed already.
    struct NotAdded
    {
        QStringList pictures;
        QStringList unreadableNames;
        int alreadyListed = 0;
    };
    NotAdded TakeNotAdded();

private:
    void handOver(ThreadAddItem& worker, const ListItems& list);

    QList<std::shared_ptr<ThreadAddItem>> m_threads;
    // Shared with the threads, which leave out what it holds.
    std::shared_ptr<ListedFiles> m_listed;
    // Where every thread puts its thumbnails: one file for the whole list.
    std::shared_ptr<ThumbnailStore> m_thumbnails;
    NotAdded m_notAdded;
};
