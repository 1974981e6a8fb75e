#include "job/ThreadAddItem.h"

#include "foundation/OrderedPool.h"
#include "graphics/ExtensionGraphics.h"
#include "job/FoundItemVBK.h"
#include "job/PictureLikeness.h"
#include "platform/LargeBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/SystemError.h"
#include "platform/SystemLog.h"
#include "platform/WorkPool.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <dirent.h>
#include <initializer_list>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// How many files one intake imports side by side on the pool's threads, and how many may be in the making at once.
const int kMakers = std::max(2, WorkPool::UsableCores());
const size_t kMaxInMaking = size_t(2 * kMakers);

// The entry's path with every symbolic link, "." and ".." resolved; empty when it does not resolve (gone, a broken
// link, a link loop). Two ways to one file give the same key; names that differ only in case stay two files.
QString canonicalPath(const FolderItem& entry)
{
    return QFileInfo(entry.NativePath()).canonicalFilePath();
}

// The kernel's views of itself: no pictures, and files that read on without end (/proc/<pid>/pagemap) by the
// thousand, slowly.
bool onKernelFileSystem(const FolderItem& entry)
{
    struct statfs fs
    {
    };
    if (::statfs(QFile::encodeName(entry.NativePath()).constData(), &fs) != 0)
        return false;
    for (const unsigned long kernel : std::initializer_list<unsigned long> { PROC_SUPER_MAGIC, SYSFS_MAGIC,
             DEBUGFS_MAGIC, TRACEFS_MAGIC, SECURITYFS_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC })
        if (static_cast<unsigned long>(fs.f_type) == kernel)
            return true;
    return false;
}

// Why the path names nothing, in errno terms: as the entry itself (lstat) or as what it leads to (stat).
int lstatError(const FolderItem& entry)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(entry.NativePath()).constData(), &st) == 0 ? ENOENT : errno;
}

int statError(const FolderItem& entry)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(entry.NativePath()).constData(), &st) == 0 ? ENOENT : errno;
}

// Why a folder that IsReadable refused cannot be read: the system's answer, else a plain denial.
int readError(const FolderItem& folder)
{
    return ::access(QFile::encodeName(folder.NativePath()).constData(), R_OK) == 0 ? EACCES : errno;
}

} // namespace

std::shared_ptr<ThreadAddItem> ThreadAddItem::SetUp(const FolderItem& startItem)
{
    auto thread = std::make_shared<ThreadAddItem>();
    thread->StartItem = startItem;
    thread->DestinationWidth = 32;
    thread->DestinationHeight = 32;
    thread->Thumbnails = std::make_shared<ThumbnailStore>();
    thread->Priority = 1;
    return thread;
}

void ThreadAddItem::RunBody()
{
    QSet<QString> seen;
    std::deque<Entry> queue { { StartItem, true } };
    for (const FolderItem& file : std::as_const(GivenWith))
        queue.push_back({ file, true });
    OrderedPool<Made> makers(kMakers, Priority <= 1 ? WorkPool::Class::Background : WorkPool::Class::Foreground);
    const auto checkPoint = [this] { CheckPoint(); };
    // Hands over the finished items at the front; with `all`, waits for every one.
    const auto queueMade = [&](bool all) {
        while (makers.Size() > 0 && (all || makers.FrontReady()))
            QueueItem(makers.TakeFront(checkPoint));
    };
    while (!queue.empty()) {
        const Entry next = std::move(queue.front());
        queue.pop_front();
        const FolderItem& entry = next.item;
        // Recorded before the tests below, so that a skipped entry counts as reached too.
        const QString key = Reach(next);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        if (!entry.Visible() || onKernelFileSystem(entry))
            continue;
        if (entry.Directory()) {
            if (!entry.IsReadable()) {
                ReportUnreached(entry, readError(entry));
                continue;
            }
            ReportUnreadableNames(entry);
            for (const FolderItem& child : entry.Children()) {
                CheckPoint();
                if (!child.IsAlias()) {
                    queue.push_back({ child, false });
                    continue;
                }
                const QString target = canonicalPath(child);
                if (!target.isEmpty())
                    queue.push_back({ FolderItem(target), false });
            }
        } else if (Listed && Listed->Contains(key)) {
            // A file listed already is not read again: a folder dropped twice costs a look-up per file.
            AlreadyListed.append(key);
        } else {
            // A bounded number of files in the making keeps memory flat however large the folder.
            while (makers.Size() >= kMaxInMaking)
                QueueItem(makers.TakeFront(checkPoint));
            // Made under the resolved path, so that a file reached through a linked folder and directly is one
            // file to the list as well as to this walk.
            // A photo's decoding takes about as long as its file is large.
            makers.Submit([this, file = FolderItem(key)] { return MakeOrTell(file); }, entry.Length());
            queueMade(false);
        }
        CheckPoint();
    }
    queueMade(true);
    RequestGUIUpdate(true);
}

QString ThreadAddItem::Reach(const Entry& next)
{
    const FolderItem& item = next.item;
    if (item.IsNil())
        return {};
    if (!item.Exists()) {
        const int error = lstatError(item);
        if (next.given && NameIsNotUtf8(item))
            ReportUnreadableName(item.NativePath());
        else if (next.given || (error != ENOENT && item.Visible()))
            // An entry that went while its folder was read was not given by the user: it is no loss. One whose path
            // the system refuses is still there.
            ReportUnreached(item, error);
        return {};
    }
    const QString key = canonicalPath(item);
    if (key.isEmpty() && next.given)
        ReportUnreached(item, statError(item)); // a link to nothing, or links in a loop
    return key;
}

void ThreadAddItem::ReportUnreached(const FolderItem& item, int error)
{
    Unreached.append({ item.NativePath(), SystemError::Text(error) });
    SystemLog::Log(QStringLiteral("Could not add \"%1\": %2").arg(item.NativePath(), Unreached.last().Reason));
}

void ThreadAddItem::ReportUnreadableNames(const FolderItem& folder)
{
    // The folder listing leaves out names whose bytes are not UTF-8, as no path of ours can name them: they are
    // told, not silently lost.
    DIR* dir = ::opendir(QFile::encodeName(folder.NativePath()).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        ReportUnreadableName(folder.NativePath() + u'/' + QString::fromUtf8(name)); // with replacement characters
    }
    ::closedir(dir);
}

void ThreadAddItem::ReportUnreadableName(const QString& shown)
{
    UnreadableNames.append(shown);
    SystemLog::Log(QStringLiteral("Could not add \"%1\": its name is not valid UTF-8").arg(shown));
}

bool ThreadAddItem::NameIsNotUtf8(const FolderItem& item)
{
    return !item.IsNil() && item.NativePath().contains(QChar::ReplacementCharacter) && !item.Exists();
}

void ThreadAddItem::ProcessItem(const FolderItem& item)
{
    QueueItem(MakeOrTell(item));
}

ThreadAddItem::Made ThreadAddItem::MakeOrTell(const FolderItem& item) const
{
    Made made { MakeItem(item), QString() };
    if (!made.item && PictureLikeness::LooksLikePicture(item.NativePath()))
        made.notAdded = item.NativePath();
    return made;
}

std::shared_ptr<FoundItemVBK> ThreadAddItem::MakeItem(const FolderItem& item) const
{
    // Only regular files: a FIFO would block the reader and a device would read without end.
    if (!item.IsRegularFile() || item.Length() > kMaxFileBytes)
        return nullptr;
    std::shared_ptr<FoundItemVBK> found;
    // The makers already keep the cores busy side by side: each picture's rows stay on its maker's thread. While
    // they make one picture after another, each takes the memory of one before it.
    const InlineRows inlineRows;
    const LargeBuffer::Reuse reuse;
    try {
        // Only the thumbnail is kept, so a JPEG may be decoded at a reduced scale and a GIF read up to its first
        // frame; the recorded fields are the same.
        const int boxWidth = 2 * DestinationWidth;
        const int boxHeight = 2 * DestinationHeight;
        FoundItemVBK::ImportOptions options;
        options.ReducedFor = QSize(boxWidth, boxHeight);
        options.FirstFrameOnly = true;
        found = std::make_shared<FoundItemVBK>(item.NativePath(), options);
        if (found->FailedToLoad)
            return nullptr;
        const PictureRef thumbnail
            = ExtensionGraphics::ScaleVBK(found->ImportedPicture, boxWidth, boxHeight, true, true, true, true);
        found->Preview = ListThumbnail::Keep(Checked(thumbnail), Thumbnails);
    } catch (const std::exception& e) {
        // One bad file (a picture over the budget, a reader's exception) costs that file, never the walk.
        SystemLog::Log(QStringLiteral("Could not add \"%1\": %2").arg(item.NativePath(), QString::fromUtf8(e.what())));
        return nullptr;
    }
    found->IntakePath = item.NativePath();
    // A preview or a run imports the file again, and takes its picture and metadata from there.
    found->KeepListedFieldsOnly();
    return found;
}

void ThreadAddItem::QueueItem(Made made)
{
    if (!made.notAdded.isEmpty())
        NotAddedPictures.append(made.notAdded);
    if (!made.item)
        return;
    FoundItems.append(std::move(made.item));
    RequestGUIUpdate(false);
}
