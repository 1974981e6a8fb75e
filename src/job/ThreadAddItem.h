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
// A file that the owner's list holds already (Listed) is left out and recorded in AlreadyListed; the owner looks again
// as it lists, since another intake may list the same file meanwhile. Files whose names are not valid UTF-8 are left
// out too, but recorded in UnreadableNames, and so is a start item whose name was not; files that look like pictures
// but could not be made into items are recorded in NotAddedPictures; given paths that name nothing, entries whose
// paths the system refuses (too long) and folders that cannot be read are recorded in Unreached with the reason.
//
// Files given together with the start item (GivenWith) are walked after it in the order given, as one batch: many
// files given one by one cost one walk, as their folder does.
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
    // Files given together with StartItem, walked after it in the order given. Set before the thread starts.
    QList<FolderItem> GivenWith;
    // Given items or entries of walked folders whose names are not valid UTF-8 and so cannot be opened, as shown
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
    // The files the walk left out because Listed held them, by canonical path, each once. Appended while the thread
    // runs, read once it has ended.
    QStringList AlreadyListed;
    // A given path or a walked entry that could not be reached, with the system's reason ("No such file or
    // directory", "File name too long", "Permission denied").
    struct Unreachable
    {
        QString Path;
        QString Reason;
        bool operator==(const Unreachable&) const = default;
    };
    // In walk order; appended while the thread runs, read once it has ended.
    QList<Unreachable> Unreached;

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
    // One entry of the walk's queue: a given item, or an entry of a walked folder.
    struct Entry
    {
        FolderItem item;
        bool given = false;
    };
    // The canonical path of an entry that can be walked, or empty (recorded in Unreached or UnreadableNames where
    // the user is to be told).
    QString Reach(const Entry& entry);
    void ReportUnreached(const FolderItem& item, int error);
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
