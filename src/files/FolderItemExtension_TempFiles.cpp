#include "files/FolderItemExtension_TempFiles.h"

#include "files/FolderItemExtension.h"
#include "files/StagingFiles.h"
#include "foundation/GlobalMethods.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderItemExtension {

namespace {

constexpr int kMaxTries = 1000;
constexpr int kNameCharacters = 20;
const QString kStagingPrefix = QStringLiteral(".VBKTemp-");

Seam<RandomInRange>& nameRandomSeam()
{
    static Seam<RandomInRange> seam;
    return seam;
}

QString drawNameCharacters()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    RandomInRange random = nameRandomSeam().Get();
    if (!random) {
        if (const std::shared_ptr<Random> master = GlobalMethods::MasterRandom())
            random = [master](int low, int high) { return master->InRange(low, high); };
        else
            return FolderItem::RandomNameCharacters(kNameCharacters);
    }
    QString name;
    for (int i = 0; i < kNameCharacters; ++i)
        name += QLatin1Char(alphabet[qBound(0, random(0, 35), 35)]);
    return name;
}

// Claims a name for a new item: 0 when the name is now the caller's (or free, for an item not made), EEXIST when it
// is taken, else an errno value that ends the search.
using ClaimName = std::function<int(const FolderItem& item)>;

// Made or looked up through the descriptor of the checked folder, so that the file is in that folder whatever its
// path names by then.
ClaimName inFolder(const OpenedFolder& folder, bool create)
{
    return [&folder, create](const FolderItem& item) {
        const QByteArray name = QFile::encodeName(item.Name());
        if (!create) {
            struct stat st;
            return ::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? EEXIST
                : errno == ENOENT                                                                  ? 0
                                                                                                   : errno;
        }
        const int fd = ::openat(
            folder.Descriptor(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    };
}

// Flushes a finished file to disk before it replaces an older one, so that a crash leaves the old file or the
// complete new one; 0, or the errno value of a flush that failed (the disk could not keep the data). A file that
// cannot be opened for it shows again in the rename.
int syncFile(const FolderItem& file)
{
    if (const int injected = FolderItemFaults::Check(FolderItemFaults::Step::Sync, file.NativePath()))
        return injected;
    const int fd = ::open(QFile::encodeName(file.NativePath()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// A folder is swept of abandoned staging files when this process first writes into it, then at most once a minute:
// a long run into a large folder reads the folder once, not once for every file.
constexpr qint64 kSweepIntervalMs = 60'000;
// Kept for the whole process, as the folders it names are shared by all its runs.
struct Sweeps
{
    std::mutex mutex;
    std::map<QString, QDeadlineTimer> next;
};
Sweeps g_sweeps;

bool sweepDue(const QString& folder)
{
    std::lock_guard lock(g_sweeps.mutex);
    std::erase_if(g_sweeps.next, [](const auto& entry) { return entry.second.hasExpired(); });
    return g_sweeps.next.try_emplace(folder, QDeadlineTimer(kSweepIntervalMs)).second;
}

void report(const QString& text, bool silent)
{
    if (silent)
        SystemLog::Log(text);
    else
        Presenter::ShowMessage(text);
}

QString path(const FolderItem& item)
{
    return UnixPathVBK(item, false);
}

} // namespace

OpenedFolder OpenTemporaryFolder()
{
    const QString name = QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid());
    // Empty where the system's folder is missing: nothing is made then, and the log names the folder's place as the
    // variable gives it.
    const QString system = QDir::tempPath();
    // Someone else's folder, or a link planted at the name, is never used; the user's own is closed to others.
    OpenedFolder folder = system.isEmpty() ? OpenedFolder() : OpenedFolder::Own(system + name);
    if (!folder.IsPrivate()) {
        const QString place
            = system.isEmpty() ? qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")) + name : folder.Path();
        SystemLog::Log(
            QStringLiteral("The temporary folder is not the user's own: %1 (%2)").arg(place, folder.Refusal()));
    }
    return folder;
}

FolderItem TemporaryFolder()
{
    const OpenedFolder folder = OpenTemporaryFolder();
    return folder.IsPrivate() ? FolderItem(folder.Path()) : FolderItem();
}

// A free name `prefix` + 20 random characters (+ `extension`) in `folder`, claimed by `claim`.
static FolderItem newTempItem(const FolderItem& folder, const QString& prefix, const ClaimName& claim,
    const QString& extension, int* failure = nullptr)
{
    if (!folder)
        return {};
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        QString name = prefix + drawNameCharacters();
        if (!extension.isEmpty())
            name = FileNameWithNewExtension(name, extension);
        const FolderItem item = folder.Child(name);
        if (!item)
            return {};
        const int error = claim(item);
        if (!error)
            return item;
        if (error != EEXIST) {
            if (failure)
                *failure = error;
            return {};
        }
    }
    if (failure)
        *failure = EEXIST;
    return {};
}

FolderItem GetTempFolderItemVBK(bool create, const QString& extension)
{
    const OpenedFolder folder = OpenTemporaryFolder();
    if (!folder.IsPrivate())
        return {};
    return newTempItem(FolderItem(folder.Path()), QStringLiteral("VBKTemp-"), inFolder(folder, create), extension);
}

FolderItem GetTempFileBesideVBK(const FolderItem& destination, int* error)
{
    const FolderItem folder = destination ? destination.Parent() : FolderItem();
    if (!folder) {
        if (error)
            *error = ENOENT;
        return {};
    }
    // Swept whatever kind this file is: a replacement passes through a hidden name where files are nameless too.
    if (sweepDue(folder.NativePath()))
        RemoveAbandonedStagingFiles(folder);
    if (const QString nameless = StagingFiles::CreateNameless(folder.NativePath()); !nameless.isEmpty())
        return FolderItem(nameless);
    return newTempItem(
        folder, kStagingPrefix, [](const FolderItem& item) { return StagingFiles::CreateHeld(item.NativePath()); }, {},
        error);
}

void DiscardTempFileVBK(FolderItem& temporary)
{
    if (temporary && !StagingFiles::Discard(temporary.NativePath()) && temporary.Exists())
        temporary.Delete();
    temporary = FolderItem();
}

int RemoveAbandonedStagingFiles(const FolderItem& folder)
{
    return folder ? StagingFiles::RemoveAbandoned(folder.NativePath(), kStagingPrefix, kNameCharacters) : 0;
}

ScopedTempNameRandom::ScopedTempNameRandom(RandomInRange random)
    : Scoped(nameRandomSeam(), std::move(random))
{
}

bool ApplyTempFile(FolderItem& temporary, FolderItem& destination, bool silent)
{
    if (!destination) {
        report(QStringLiteral("The destination location could not be found."), silent);
        return false;
    }
    if (!temporary) {
        report(QStringLiteral("The source file could not be found."), silent);
        return false;
    }
    // A folder is never replaced by a file.
    if (destination.Exists() && destination.Directory() && !destination.IsAlias()) {
        report(QStringLiteral("Failed to delete pre-existing destination file.") + kEndOfLine + kEndOfLine
                + RetrieveFolderItemErrMsg(FolderItem::ErrorCodeFromErrno(EISDIR), false) + kEndOfLine + kEndOfLine
                + path(destination),
            silent);
        return false;
    }
    const QString from = path(temporary);
    if (!PlaceTempFileVBK(temporary, destination, true)) {
        report(QStringLiteral("Failed to copy temporary file to destination file.") + kEndOfLine + kEndOfLine
                + RetrieveFolderItemErrMsg(temporary.LastErrorCode(), false) + kEndOfLine + kEndOfLine
                + QStringLiteral("From: ") + from + kEndOfLine + QStringLiteral("To: ") + path(destination),
            silent);
        return false;
    }
    destination = destination.Parent().Child(destination.Name());
    return true;
}

QString RetrieveFolderItemErrMsg(int code, bool firstLineOnly)
{
    struct Entry
    {
        int code;
        const char* title;
        const char* description;
    };
    static const Entry table[] = {
        { -5000, "Access denied (-5000).", "The current user does not have the applicable permissions to the file." },
        { -33, "Directory is full (Code -33).", "The destination directory was full." },
        { -34, "No space left on disk (Code -34).", "The destination disk was full." },
        { 100, "DestDoesNotExistError (Code 100).", "Destination does not exist. CopyFileTo or MoveFileTo." },
        { 101, "FileNotFound (Code 101).", "The file was not found." },
        { 102, "AccessDenied (Code 102).", "Access was denied." },
        { 103, "NotEnoughMemory (Code 103).", "The system has run out of available memory." },
        { 104, "FileInUse (Code 104).", "The file is in use." },
        { 105, "InvalidName (Code 105).", "Invalid name specified." },
    };
    for (const Entry& entry : table) {
        if (entry.code == code) {
            const QString title = QString::fromLatin1(entry.title);
            return firstLineOnly ? title : title + kEndOfLine + kEndOfLine + QString::fromLatin1(entry.description);
        }
    }
    return QStringLiteral("Unknown File System Error (Code ") + QString::number(code) + QStringLiteral(").");
}

bool PlaceTempFileVBK(FolderItem& temporary, const FolderItem& destination, bool replace)
{
    const bool staged = StagingFiles::IsHeld(temporary.NativePath());
    const bool replacing = replace && destination && destination.IsRegularFile();
    // A file the disk could not keep replaces nothing (a staging file is flushed as it is placed).
    if (replacing && !staged) {
        if (const int error = syncFile(temporary)) {
            temporary.SetLastErrno(error);
            return false;
        }
    }
    // Failures here show again in the move, which reports them, or leave the usual owner and group.
    const int permissions = replacing ? destination.Permissions() : FolderItem::DefaultFileMode();
    if (permissions != 0)
        temporary.SetPermissions(permissions);
    if (replacing) {
        const QString group = destination.Group();
        const QString owner = destination.Owner();
        if (!group.isEmpty())
            temporary.SetGroup(group);
        if (!owner.isEmpty() && owner != temporary.Owner())
            temporary.SetOwner(owner);
    }
    if (staged) {
        // A folder at the name is neither replaced nor moved into: the system refuses both.
        const FolderItem folder = destination.Parent();
        temporary.SetLastErrno(StagingFiles::Place(temporary.NativePath(), destination.NativePath(), replace,
            [&folder] { return folder.Child(kStagingPrefix + drawNameCharacters()).NativePath(); }));
        if (temporary.LastErrorCode() != 0)
            return false;
        temporary = FolderItem(); // a descriptor path may soon name another file
        return true;
    }
    // A folder at the name is neither moved into nor replaced: MoveFileOver refuses it.
    if (replace || destination.Directory())
        temporary.MoveFileOver(destination);
    else
        temporary.MoveFileTo(destination);
    return temporary.LastErrorCode() == 0;
}

} // namespace FolderItemExtension
