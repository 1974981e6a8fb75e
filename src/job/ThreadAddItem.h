#pragma once

#include "foundation/ThreadVBK.h"
#include "graphics/ThumbnailStore.h"
#include "job/ListedFiles.h"
#include "platform/FolderItem.h"

#include <QList>
#include <QStringList>

#include <memory>

class FoundItemVBK;

// Turns one dropped or chosen file or folder into source items with list thumbnails, off the main thread. A folder
// is walked breadth-first with all its subfolders; hidden entries, unreadable folders, anything but regular files,
// files over 52,428,800 bytes, files no importer reads and entries already reached in this walk are left out;
// symbolic links are followed to their targets; nothing on the kernel's own file systems (/proc, /sys...) is read.
// A file that the owner's list holds already (Listed) is left out and counted in AlreadyListed; the owner looks again
// as it lists, since another intake may list the same file meanwhile. Files whose names are not valid UTF-8 are left
// out too, but recorded in UnreadableNames, and so is a start item whose name was not; files that look like pictures
// but could not be made into items are recorded in NotAddedPictures.
//
// Files are imported on a few helper threads at once; their items are handed over in the order of the walk.
//
// The items are handed over in batches: the thread suspends with reason -1 (RequestGUIUpdate), and the owner, while
// it waits, takes FoundItems from the front, empties it, sets SuspendReasonFinished and resumes it.
//
// The owner sets it up with SetUp (or the same steps by hand) and starts it later with Run.
class ThreadAddItem : public ThreadVBK
{
public:
    // The main window's set-up: StartItem, the 32 x 32 thumbnail box, a thumbnail store, priority 1. The thread reads
    // Fresh until it starts.
    static std::shared_ptr<ThreadAddItem> SetUp(const FolderItem& startItem);

    // Items made since the last hand-over, in the order made. The thread appends while it runs; the owner reads and
    // empties it only while the thread waits for it.
    QList<std::shared_ptr<FoundItemVBK>> FoundItems;
    // The list's thumbnail box in points; thumbnails are made at twice that size and kept in Thumbnails.
    int DestinationWidth = 0;
    int DestinationHeight = 0;
    FolderItem StartItem;
    // The start item or entries of walked folders whose names are not valid UTF-8 and so cannot be opened, as shown
    // (with replacement characters), for the owner to tell the user. Appended while the thread runs; read once it has
    // ended.
    QStringList UnreadableNames;
    // Files that look like pictures (PictureLikeness) but could not be made into items: damaged, too large, not
    // regular files. In walk order; appended while the thread runs, read once it has ended.
    QStringList NotAddedPictures;
    // Where the thumbnails of the items go: SetUp gives the thread one of its own, which an owner of several threads
    // replaces with one they share (each store holds a file open). Set before the thread starts; none keeps them in
    // memory.
    std::shared_ptr<ThumbnailStore> Thumbnails;
    // The files of the owner's list, by canonical path; none when not set. Read while the thread runs.
    std::shared_ptr<const ListedFiles> Listed;
    // How many files the walk left out because Listed held them. Counted while the thread runs, read once it has
    // ended.
    int AlreadyListed = 0;

    // Whether the item stands for a file whose name is not valid UTF-8: such a name reaches the program (from a drop,
    // a panel, the command line) with replacement characters in place of its bytes, and then names no file.
    static bool NameIsNotUtf8(const FolderItem& item);

    // Makes the source item of one file with its thumbnail and queues it for hand-over. Anything that is not a
    // regular file, a file over 52,428,800 bytes, a failed import and a file whose import or thumbnail raises are
    // dropped: into NotAddedPictures when the file looks like a picture, else without a trace beyond the system log.
    void ProcessItem(const FolderItem& item);
    // The making half of ProcessItem: the item with its thumbnail, or null for a file that is dropped. Safe to run on
    // several threads at once.
    std::shared_ptr<FoundItemVBK> MakeItem(const FolderItem& item) const;

    // The largest file the intake reads.
    static constexpr qint64 kMaxFileBytes = 52'428'800;

protected:
    void RunBody() override;

private:
    // Records the entries of the folder whose names cannot be read back.
    void ReportUnreadableNames(const FolderItem& folder);
    void ReportUnreadableName(const QString& shown);
    // What became of one file: its item, or the name to tell when it looks like a picture.
    struct Made
    {
        std::shared_ptr<FoundItemVBK> item;
        QString notAdded;
    };
    Made MakeOrTell(const FolderItem& item) const;
    // Appends a made item to FoundItems and offers the owner a hand-over, or records the name to tell.
    void QueueItem(Made made);
};
