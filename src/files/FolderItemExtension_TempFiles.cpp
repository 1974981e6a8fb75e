#include "files/FolderItemExtension_TempFiles.h"

#include "files/FolderItemExtension.h"
#include "foundation/GlobalMethods.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderItemExtension {

namespace {

constexpr int kMaxTries = 1000;
const QString kEndOfLine = QStringLiteral("\n");

std::mutex g_randomMutex;
RandomInRange g_random;

QString drawNameCharacters()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    RandomInRange random;
    {
        std::lock_guard lock(g_randomMutex);
        random = g_random;
    }
    if (!random) {
        if (const std::shared_ptr<Random> master = GlobalMethods::MasterRandom())
            random = [master](int low, int high) { return master->InRange(low, high); };
        else
            return FolderItem::RandomNameCharacters(20);
    }
    QString name;
    for (int i = 0; i < 20; ++i)
        name += QLatin1Char(alphabet[qBound(0, random(0, 35), 35)]);
    return name;
}

// Creates the file exclusively; 0 or an errno value.
int createExclusive(const QString& path)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Flushes a finished file to disk before it replaces an older one, so that a crash leaves the old file or the
// complete new one. A failure here shows again in the rename or is harmless.
void syncFile(const FolderItem& file)
{
    const int fd = ::open(QFile::encodeName(file.NativePath()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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

FolderItem TemporaryFolder()
{
    const QString system = QDir::tempPath();
    struct stat st;
    if (system.isEmpty() || ::stat(QFile::encodeName(system).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    const QString folder = system + QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid());
    const QByteArray bytes = QFile::encodeName(folder);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else's folder, or a link planted at the name, is never used.
    if (::lstat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        SystemLog::Log(QStringLiteral("The temporary folder is not the user's own: ") + folder);
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(bytes.constData(), 0700) != 0)
        return {};
    return FolderItem(folder);
}

// A free name `prefix` + 20 random characters (+ `extension`) in `folder`, made as an empty file with `create`.
static FolderItem newTempItem(const FolderItem& folder, const QString& prefix, bool create, const QString& extension)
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
        if (!create) {
            if (!item.Exists())
                return item;
            continue;
        }
        const int error = createExclusive(item.NativePath());
        if (!error)
            return item;
        if (error != EEXIST)
            return {};
    }
    return {};
}

FolderItem GetTempFolderItemVBK(bool create, const QString& extension)
{
    return newTempItem(TemporaryFolder(), QStringLiteral("VBKTemp-"), create, extension);
}

FolderItem GetTempFileBesideVBK(const FolderItem& destination)
{
    return newTempItem(destination ? destination.Parent() : FolderItem(), QStringLiteral(".VBKTemp-"), true, {});
}

void SetTempNameRandom(RandomInRange random)
{
    std::lock_guard lock(g_randomMutex);
    g_random = std::move(random);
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
    const bool existed = destination.Exists();
    const int permissions = existed ? destination.Permissions() : 0;
    const QString owner = existed ? destination.Owner() : QString();
    const QString group = existed ? destination.Group() : QString();
    // A folder is never replaced by a file.
    if (existed && destination.Directory() && !destination.IsAlias()) {
        report(QStringLiteral("Failed to delete pre-existing destination file.") + kEndOfLine + kEndOfLine
                + RetrieveFolderItemErrMsg(FolderItem::ErrorCodeFromErrno(EISDIR), false) + kEndOfLine + kEndOfLine
                + path(destination),
            silent);
        return false;
    }

    // The new contents go to a hidden name beside the destination, get its attributes, and then replace it in one
    // rename: until then the old file stays whole.
    const FolderItem parent = destination.Parent();
    FolderItem copy
        = parent ? parent.Child(QStringLiteral(".VBKTemp-") + FolderItem::RandomNameCharacters(20)) : FolderItem();
    int copyError = 100;
    if (copy) {
        temporary.CopyFileTo(copy);
        copyError = temporary.LastErrorCode();
    }
    if (!copyError) {
        // The copy has the temporary file's private mode; a new destination gets the usual mode of a new file.
        if (!existed)
            copy.SetPermissions(FolderItem::DefaultFileMode());
        else if (permissions != 0)
            copy.SetPermissions(permissions);
        if (!group.isEmpty())
            copy.SetGroup(group);
        if (!owner.isEmpty())
            copy.SetOwner(owner);
        syncFile(copy);
        copy.MoveFileOver(destination);
        copyError = copy.LastErrorCode();
        if (copyError)
            copy.Delete();
    }
    if (copyError) {
        report(QStringLiteral("Failed to copy temporary file to destination file.") + kEndOfLine + kEndOfLine
                + RetrieveFolderItemErrMsg(copyError, false) + kEndOfLine + kEndOfLine + QStringLiteral("From: ")
                + path(temporary) + kEndOfLine + QStringLiteral("To: ") + path(destination),
            silent);
        return false;
    }

    const FolderItem fresh = parent.Child(destination.Name());
    temporary.Delete();
    if (temporary.LastErrorCode() != 0) {
        report(QStringLiteral("Failed to delete temp file: ") + QString::number(temporary.LastErrorCode()) + '('
                + path(temporary) + ')',
            silent);
        return false;
    }
    destination = fresh;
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
    const bool replacing = replace && destination && destination.IsRegularFile();
    // A failure here shows again in the move, which reports it.
    temporary.SetPermissions(replacing ? destination.Permissions() : FolderItem::DefaultFileMode());
    // A folder at the name is neither moved into nor replaced: MoveFileOver refuses it.
    if (replacing)
        syncFile(temporary);
    if (replace || destination.Directory())
        temporary.MoveFileOver(destination);
    else
        temporary.MoveFileTo(destination);
    return temporary.LastErrorCode() == 0;
}

} // namespace FolderItemExtension
