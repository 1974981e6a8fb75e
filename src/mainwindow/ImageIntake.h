#pragma once

#include "job/ThreadAddItem.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

class FoundItemVBK;
class ListedFiles;
class ThumbnailStore;

// The main window's intake of dropped and chosen files and folders: one reading thread per item, in the order the
// items were given, at most four running at once; files given one after another while the thread for the first
// waits to start (a drop of many files, a launch naming them) are walked by that thread, as one batch, as their
// folder would be. What the threads find reaches the window oldest thread first, so rows keep the order of the items
// whichever thread finishes first. A file is listed once: what the list holds already (by canonical path) is left
// out, whether a thread meets it or two threads find the same file. What could not be added, and how many files were
// listed already, is kept until the intake is idle, for the window to tell, each file once however many items named
// it.
class ImageIntake
{
public:
    ImageIntake();
    ~ImageIntake();
    ImageIntake(const ImageIntake&) = delete;
    ImageIntake& operator=(const ImageIntake&) = delete;

    // The intake threads, queued, running or ended and not yet dropped, in the order they were added.
    const QList<std::shared_ptr<ThreadAddItem>>& xThreadAddItems() const { return m_threads; }
    bool IsIdle() const { return m_threads.isEmpty() && m_waiting.empty(); }
    // Where every thread puts its rows' thumbnails.
    const std::shared_ptr<ThumbnailStore>& Thumbnails() const { return m_thumbnails; }

    // How an item was given: a dropped path that names nothing by the time the intake looks (text, a file gone
    // meanwhile) is skipped without a word, one handed over or chosen is told as not added.
    enum class Given { HandedOver, Dropped };
    // Queues the item: a folder gets a thread of its own, a file a place in the newest thread's batch. The place is
    // found at once, or, past a few thousand items in one turn of the event loop, by the next visits, a few thousand
    // each, in the order given.
    void Add(const FolderItem& item, Given how = Given::HandedOver);
    // What brings the scheduler's next visit forward when a thread waits or ends; every thread made from here on
    // calls it.
    void SetOwnerWake(std::function<void()> ownerWake) { m_ownerWake = std::move(ownerWake); }

    // One visit of the scheduler: hands what the oldest thread found to `list`, less the files listed already, drops
    // the ended ones and starts queued threads oldest first while fewer than four run. A later thread that waits is
    // resumed at once and keeps its items until every thread before it has ended. A visit looks at the threads that
    // run and those that leave or start, never at those that wait behind them.
    using ListItems = std::function<void(const QList<std::shared_ptr<FoundItemVBK>>&)>;
    void Tick(const ListItems& list);
    // How many times the visits so far have read a thread's state (each read takes the thread's lock).
    qint64 StateReads() const { return m_stateReads; }

    // The list's rows of these items are gone: their files may be added again.
    void Unlisted(const QList<std::shared_ptr<FoundItemVBK>>& items);

    // Kills every thread and waits for them to leave their work: what they held is never listed.
    void KillAll();

    // What the ended threads did not add, since the last call, each file once: files that look like pictures but
    // could not be added, files that could not be opened for their names, paths and folders that could not be
    // reached (with the system's reason), and the files that were listed already (by canonical path).
    struct NotAdded
    {
        QStringList pictures;
        QStringList unreadableNames;
        QList<ThreadAddItem::Unreachable> unreached;
        QSet<QString> alreadyListed;
    };
    NotAdded TakeNotAdded();

private:
    struct GivenItem
    {
        FolderItem item;
        Given how;
    };
    // Queues a thread for the item, or puts it in the newest thread's batch; a dropped path that names nothing is left.
    void place(const GivenItem& given);
    void handOver(ThreadAddItem& worker, const ListItems& list);
    void keepNotAdded(const ThreadAddItem& worker);
    int stateOf(const ThreadAddItem& worker);

    // Items given and not yet placed, in the order given, and how many were placed since the last visit.
    std::deque<GivenItem> m_waiting;
    int m_placedSinceVisit = 0;
    std::function<void()> m_ownerWake;
    // Queued, running and ended threads, oldest first: the first m_started have been started.
    QList<std::shared_ptr<ThreadAddItem>> m_threads;
    qsizetype m_started = 0;
    // The started threads not yet seen to end: at most four.
    QList<ThreadAddItem*> m_live;
    // Whether the newest thread walks files, which later files may join while it waits to start.
    bool m_newestTakesFiles = false;
    // Shared with the threads, which leave out what it holds.
    std::shared_ptr<ListedFiles> m_listed;
    // Where every thread puts its thumbnails: one file for the whole list.
    std::shared_ptr<ThumbnailStore> m_thumbnails;
    NotAdded m_notAdded;
    // What m_notAdded holds already, so that a file named by several items is told once.
    QSet<QString> m_toldNames;
    QSet<QString> m_alreadyListed;
    qint64 m_stateReads = 0;
};
