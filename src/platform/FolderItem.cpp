/*
 * Holds a path as text and asks the system anew at each call, so an item may name something that
 * does not exist or has changed since the last query. Operations that change the disk run through
 * sysCall, which lets the fault hook fail a step and retries interrupted calls, and their errno
 * goes through finish into the two last-error fields. Queries leave those fields alone and answer
 * with an empty, zero or false value on failure. Copies and moves first settle the target path; a
 * move tries a rename and falls back to copy, flush and rename when the two paths lie on different
 * file systems.
 */
#include "platform/FolderItem.h"

#include "platform/Exceptions.h"
#include "platform/FolderItemFaults.h"
#include "platform/PhysicalPath.h"
#include "platform/SystemError.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Step = FolderItemFaults::Step;

namespace {

// The path in the encoding the system calls take. The callers use constData() of the temporary
// within the same expression; the pointer is gone after it.
QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

// Runs a system call unless the fault hook fails it first; returns 0 or an errno value.
template <typename Call> int sysCall(Step step, const QString& path, Call call)
{
    // The hook is asked once, before the first try, so an injected error means the call was not
    // made at all. `call` must return a negative value and set errno on failure.
    if (const int injected = FolderItemFaults::Check(step, path))
        return injected;
    int rc;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc < 0 ? errno : 0;
}

// Owns one file descriptor and closes it on every way out of a scope; -1 stands for none. Copying
// is barred because two owners would close the same number twice, and by then it could belong to
// another file.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
    // nothing.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Copies every byte of `from` into `to`; 0 or an errno value.
int copyContents(int from, int to, const QString& toPath)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        // A write may take fewer bytes than offered, so the rest is offered again: with 1000 bytes
        // read and 600 written, the next write starts at byte 600 with 400 left. The hook is asked
        // before each write, so a failure can be set in the middle of a file.
        for (ssize_t done = 0; done < got;) {
            if (const int injected = FolderItemFaults::Check(Step::Write, toPath))
                return injected;
            const ssize_t put = ::write(to, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// Copies the regular file `from` to the new file `to` (never an existing one) with `from`'s mode bits; the copy is
// removed again when any step fails. `sync` flushes it to disk before it is closed.
int copyFile(const QString& from, const QString& to, bool sync)
{
    Fd in(::open(bytes(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return errno;
    // Looked up on the open descriptor, not the path, so the type and mode are those of the very
    // file being read even if the name is replaced meanwhile.
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    int out = -1;
    // O_EXCL makes an existing name, even a dangling link, fail with EEXIST. The mode 0600 keeps
    // the contents from other users until the copy is complete.
    int error = sysCall(Step::Create, to, [&] {
        out = ::open(bytes(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return out;
    });
    // Returning here, before the cleanup below, matters: on EEXIST the file at `to` is someone
    // else's and must not be unlinked.
    if (error)
        return error;
    Fd outFd(out);
    error = copyContents(in.get(), outFd.get(), to);
    // fchmod is not subject to the umask, so the copy gets the exact bits. It follows the writing
    // because a write can clear the set-user-ID and set-group-ID bits.
    if (!error)
        error = sysCall(Step::Chmod, to, [&] { return ::fchmod(outFd.get(), st.st_mode & 07777); });
    if (!error && sync)
        error = sysCall(Step::Sync, to, [&] { return ::fsync(outFd.get()); });
    // Some file systems report a failed write only at close, so its result counts. The descriptor
    // is released first so that the destructor does not close it a second time.
    if (!error && ::close(outFd.release()) != 0)
        error = errno;
    if (error)
        ::unlink(bytes(to).constData());
    return error;
}

// Looks at a link itself, where statPath looks at what it leads to. `st` is filled only when the
// result is true.
bool lstatPath(const QString& path, struct stat& st)
{
    return ::lstat(bytes(path).constData(), &st) == 0;
}

bool statPath(const QString& path, struct stat& st)
{
    return ::stat(bytes(path).constData(), &st) == 0;
}

// The first name, in name order, of the entry of `folder` that is the file (device, inode); empty when none. The
// inode each entry lists in the folder picks the candidates, so a folder of thousands of files costs one read of
// the folder and a lookup of the match, not a lookup of every entry. Where the listed inodes are not the files' own
// (some overlay mounts), every entry is looked up instead.
QString entryWithInode(const QString& folder, quint64 dev, quint64 ino)
{
    DIR* dir = ::opendir(bytes(folder).constData());
    if (!dir)
        return {};
    const int fd = ::dirfd(dir);
    // Follows links, as the stat in GetSaveInfo does, and compares the device too, since an inode
    // number is unique only within one file system.
    const auto sameFile = [&](const char* name) {
        struct stat st;
        return ::fstatat(fd, name, &st, 0) == 0 && quint64(st.st_dev) == dev && quint64(st.st_ino) == ino;
    };
    QStringList names, matches;
    bool listedInodesHold = true, probed = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.append(QFile::decodeName(entry->d_name));
        if (quint64(entry->d_ino) == ino) {
            if (sameFile(entry->d_name))
                matches.append(names.last());
        } else if (!probed) {
            // One entry is enough to judge the listing: the first whose listed inode differs from
            // the wanted one is looked up, and if its real inode is not the listed one, the whole
            // listing is distrusted. An entry that cannot be looked up proves nothing and leaves
            // the trust in place.
            probed = true;
            struct stat st;
            listedInodesHold = ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_ino == entry->d_ino;
        }
    }
    if (matches.isEmpty() && !listedInodesHold) {
        for (const QString& name : std::as_const(names)) {
            if (sameFile(bytes(name).constData()))
                matches.append(name);
        }
    }
    ::closedir(dir);
    // Several hard links in the folder can match; the smallest name makes the answer independent
    // of the order in which the folder is read.
    return matches.isEmpty() ? QString() : *std::min_element(matches.begin(), matches.end());
}

} // namespace

// An empty path leaves m_path empty, which is what makes an item nil.
FolderItem::FolderItem(const QString& path)
{
    if (path.isEmpty())
        return;
    m_path = PhysicalPath::Clean(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

void FolderItem::requireItem() const
{
    if (IsNil())
        throw NilObjectException(QStringLiteral("FolderItem is nil"));
}

// Sets both error fields together so that the code and its reason belong to the same operation;
// success clears what an earlier failure left. Returns `ok` so a caller can end with it.
bool FolderItem::finish(bool ok, int error)
{
    m_lastError = ok ? 0 : ErrorCodeFromErrno(error);
    m_lastErrno = ok ? 0 : error;
    return ok;
}

// The framework's own code for a destination folder that is not there; the system would say ENOENT.
void FolderItem::failDestinationMissing()
{
    m_lastError = 100;
    m_lastErrno = ENOENT;
}

QString FolderItem::LastErrorReason() const
{
    return SystemError::Text(m_lastErrno);
}

QString FolderItem::NativePath() const
{
    requireItem();
    return m_path;
}

QString FolderItem::URLPath() const
{
    requireItem();
    return QString::fromLatin1(QUrl::fromLocalFile(m_path).toEncoded());
}

QString FolderItem::ShellPath() const
{
    requireItem();
    QString quoted;
    for (const QChar c : m_path) {
        if (!(c.isLetterOrNumber() || QStringLiteral("/._-+,:@%").contains(c)))
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

FolderItem FolderItem::FromURLPath(const QString& url)
{
    const QUrl parsed(url);
    return parsed.isLocalFile() ? FolderItem(parsed.toLocalFile()) : FolderItem();
}

// Drops a backslash and takes the character after it as it stands, so "\\" gives one backslash. A
// lone backslash at the very end is kept. Text that does not then start with "/" gives nil.
FolderItem FolderItem::FromShellPath(const QString& shellPath)
{
    QString path;
    for (qsizetype i = 0; i < shellPath.size(); ++i) {
        if (shellPath[i] == '\\' && i + 1 < shellPath.size())
            ++i;
        path += shellPath[i];
    }
    return path.startsWith('/') ? FolderItem(path) : FolderItem();
}

QString FolderItem::Name() const
{
    requireItem();
    // The root has no part after its last "/", so it is its own name.
    return m_path == QLatin1String("/") ? m_path : m_path.section('/', -1);
}

FolderItem FolderItem::Parent() const
{
    requireItem();
    if (m_path == QLatin1String("/"))
        return {};
    const qsizetype slash = m_path.lastIndexOf('/');
    // For "/a" the slash is at 0 and the text before it is empty, which would make a nil item, so
    // the root is named outright. For "/a/b" it is at 2, giving "/a".
    return FolderItem(slash == 0 ? QStringLiteral("/") : m_path.left(slash));
}

// The refused names would lead out of the folder, stand for the folder itself or, with a null
// character, be cut short in a system call. The root is joined without a second "/".
FolderItem FolderItem::Child(const QString& name) const
{
    requireItem();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains('/')
        || name.contains(QChar(0)))
        return {};
    return FolderItem(m_path == QLatin1String("/") ? '/' + name : m_path + '/' + name);
}

QList<FolderItem> FolderItem::Children() const
{
    requireItem();
    if (FolderItemFaults::Check(Step::Read, m_path))
        return {};
    // Hidden and System bring in dot files, sockets, devices and dangling links, which QDir
    // otherwise leaves out. The sort that follows compares character codes, so the order does not
    // depend on the locale.
    QStringList names = QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());
    QList<FolderItem> items;
    for (const QString& name : names)
        items.append(Child(name));
    return items;
}

// Uses lstat so that a dangling link counts as existing; Directory and IsRegularFile follow the
// link and say false for it.
bool FolderItem::Exists() const
{
    requireItem();
    struct stat st;
    return lstatPath(m_path, st);
}

bool FolderItem::Directory() const
{
    requireItem();
    struct stat st;
    return statPath(m_path, st) && S_ISDIR(st.st_mode);
}

bool FolderItem::IsRegularFile() const
{
    requireItem();
    struct stat st;
    return statPath(m_path, st) && S_ISREG(st.st_mode);
}

bool FolderItem::IsAlias() const
{
    requireItem();
    struct stat st;
    return lstatPath(m_path, st) && S_ISLNK(st.st_mode);
}

bool FolderItem::IsReadable() const
{
    requireItem();
    if (FolderItemFaults::Check(Step::Read, m_path))
        return false;
    return ::access(bytes(m_path).constData(), R_OK) == 0;
}

int FolderItem::WriteAccessError() const
{
    requireItem();
    // A missing item gives ENOENT here, even when its folder would allow creating it.
    return ::access(bytes(m_path).constData(), W_OK) == 0 ? 0 : errno;
}

// 0 also stands for a folder, a device or a missing item, so it does not prove that an empty file
// is there.
qint64 FolderItem::Length() const
{
    requireItem();
    struct stat st;
    return statPath(m_path, st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

Date FolderItem::ModificationDate() const
{
    requireItem();
    struct stat st;
    if (!statPath(m_path, st))
        return Date(0, 0);
    // Nanoseconds are cut down to whole milliseconds: 5 s and 1999999 ns give 5001.
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return Date::FromQDateTime(QDateTime::fromMSecsSinceEpoch(ms));
}

int FolderItem::Permissions() const
{
    requireItem();
    struct stat st;
    // The mask removes the file type bits: 0100644 becomes 0644.
    return statPath(m_path, st) ? int(st.st_mode & 07777) : 0;
}

void FolderItem::SetPermissions(int mode)
{
    requireItem();
    const int error = sysCall(Step::Chmod, m_path, [&] { return ::chmod(bytes(m_path).constData(), mode & 07777); });
    finish(!error, error);
}

QString FolderItem::Owner() const
{
    requireItem();
    struct stat st;
    if (!statPath(m_path, st))
        return {};
    struct passwd pw, *found = nullptr;
    char buffer[4096];
    // An unknown user id is no error to getpwuid_r: it returns 0 and leaves `found` null, so both
    // are tested. An entry too long for the buffer also gives an empty name.
    return getpwuid_r(st.st_uid, &pw, buffer, sizeof buffer, &found) == 0 && found ? QString::fromLocal8Bit(pw.pw_name)
                                                                                   : QString();
}

QString FolderItem::Group() const
{
    requireItem();
    struct stat st;
    if (!statPath(m_path, st))
        return {};
    struct group gr, *found = nullptr;
    char buffer[4096];
    return getgrgid_r(st.st_gid, &gr, buffer, sizeof buffer, &found) == 0 && found ? QString::fromLocal8Bit(gr.gr_name)
                                                                                   : QString();
}

void FolderItem::SetOwner(const QString& user)
{
    requireItem();
    struct passwd pw, *found = nullptr;
    char buffer[4096];
    // An unknown user name is reported as EINVAL, and the file is not touched.
    if (getpwnam_r(user.toLocal8Bit().constData(), &pw, buffer, sizeof buffer, &found) != 0 || !found) {
        finish(false, EINVAL);
        return;
    }
    // -1 as the group leaves the group as it is; SetGroup does the same with the owner.
    const int error = sysCall(Step::Chown, m_path, [&] { return ::chown(bytes(m_path).constData(), pw.pw_uid, -1); });
    finish(!error, error);
}

void FolderItem::SetGroup(const QString& group)
{
    requireItem();
    struct group gr, *found = nullptr;
    char buffer[4096];
    if (getgrnam_r(group.toLocal8Bit().constData(), &gr, buffer, sizeof buffer, &found) != 0 || !found) {
        finish(false, EINVAL);
        return;
    }
    const int error = sysCall(Step::Chown, m_path, [&] { return ::chown(bytes(m_path).constData(), -1, gr.gr_gid); });
    finish(!error, error);
}

// lstat decides between rmdir and unlink, so a link to a folder is removed as a link and the
// folder stays. rmdir fails on a folder with contents, which usually ends as code 104.
void FolderItem::Delete()
{
    requireItem();
    struct stat st;
    if (!lstatPath(m_path, st)) {
        finish(false, errno);
        return;
    }
    const bool folder = S_ISDIR(st.st_mode);
    const int error = sysCall(Step::Remove, m_path,
        [&] { return folder ? ::rmdir(bytes(m_path).constData()) : ::unlink(bytes(m_path).constData()); });
    finish(!error, error);
}

// The system takes the umask off `mode`. The parent folder must exist, and a name already taken
// gives the code of EEXIST, even if it is a folder.
void FolderItem::CreateAsFolder(int mode)
{
    requireItem();
    const int error = sysCall(Step::Create, m_path, [&] { return ::mkdir(bytes(m_path).constData(), mode); });
    finish(!error, error);
}

// The path a copy or move lands on: inside `destination` when that is an existing folder, else `destination`.
static FolderItem landingItem(const FolderItem& source, const FolderItem& destination)
{
    return destination.Directory() ? destination.Child(source.Name()) : destination;
}

void FolderItem::CopyFileTo(const FolderItem& destination)
{
    requireItem();
    destination.requireItem();
    const FolderItem target = landingItem(*this, destination);
    // The target is nil when the source is the root, whose name "/" Child refuses. The parent is
    // tested for nil first because Directory() throws on a nil item.
    if (!target || !target.Parent() || !target.Parent().Directory()) {
        failDestinationMissing();
        return;
    }
    // No flush to disk here: the original stays, unlike in moveAcross, which deletes it.
    const int error = copyFile(m_path, target.m_path, false);
    finish(!error, error);
}

void FolderItem::MoveFileTo(const FolderItem& destination)
{
    requireItem();
    destination.requireItem();
    const FolderItem target = landingItem(*this, destination);
    if (!target || !target.Parent() || !target.Parent().Directory()) {
        failDestinationMissing();
        return;
    }
    const int error = RenameNoReplace(m_path, target.m_path);
    // EXDEV is the system's word that the two paths lie on different file systems. A folder can be
    // renamed but not moved across, since copyFile refuses it with EISDIR.
    if (error == EXDEV) {
        moveAcross(target, false);
        return;
    }
    finish(!error, error);
}

void FolderItem::MoveFileOver(const FolderItem& destination)
{
    requireItem();
    destination.requireItem();
    if (!destination.Parent() || !destination.Parent().Directory()) {
        failDestinationMissing();
        return;
    }
    struct stat st;
    // lstat, so that only a real folder is refused; a link to a folder is itself replaced by the
    // rename. Unlike in MoveFileTo, a folder is not taken as a place to put the file in.
    if (lstatPath(destination.m_path, st) && S_ISDIR(st.st_mode)) {
        finish(false, EISDIR);
        return;
    }
    const int error = sysCall(Step::Rename, m_path,
        [&] { return ::rename(bytes(m_path).constData(), bytes(destination.m_path).constData()); });
    if (error == EXDEV) {
        moveAcross(destination, true);
        return;
    }
    finish(!error, error);
}

// A move between file systems: copy to a hidden name beside the target, flush it, rename it into place, then
// remove the original. Until the rename the target is untouched; a failure removes the hidden copy.
bool FolderItem::moveAcross(const FolderItem& target, bool replace)
{
    const FolderItem hidden = target.Parent().Child(QStringLiteral(".VBKMove-") + RandomNameCharacters(20));
    // The flush comes before the rename and the removal of the original; without it a crash could
    // leave the target's name on an incomplete file with the original already gone.
    int error = copyFile(m_path, hidden.m_path, true);
    if (!error) {
        error = replace ? sysCall(Step::Rename, hidden.m_path,
                    [&] { return ::rename(bytes(hidden.m_path).constData(), bytes(target.m_path).constData()); })
                        : RenameNoReplace(hidden.m_path, target.m_path);
        if (error)
            ::unlink(bytes(hidden.m_path).constData());
    }
    if (error)
        return finish(false, error);
    // By now the target is complete, so a leftover original is only logged and the move still
    // counts as done.
    if (::unlink(bytes(m_path).constData()) != 0)
        SystemLog::Log(QStringLiteral("Moved file left its original behind: ") + m_path);
    return finish(true);
}

// Writes device, inode and path with a space between them. When the item cannot be looked at, both
// numbers are 0, which tells GetRelative to go by the path alone.
QByteArray FolderItem::GetSaveInfo() const
{
    requireItem();
    struct stat st = {};
    if (!statPath(m_path, st))
        st.st_dev = st.st_ino = 0;
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
        + m_path.toUtf8();
}

FolderItem FolderItem::GetRelative(const QByteArray& saveInfo)
{
    const QList<QByteArray> parts = saveInfo.split(' ');
    if (parts.size() < 3)
        return {};
    bool devOk = false, inoOk = false;
    const quint64 dev = parts[0].toULongLong(&devOk);
    const quint64 ino = parts[1].toULongLong(&inoOk);
    // The path is cut from the whole record, not taken from parts[2], because it may hold spaces
    // itself. In "2049 77 /a/b c" it starts at 4 + 2 + 2 = 8 and reads "/a/b c".
    const QString path = QString::fromUtf8(saveInfo.mid(parts[0].size() + parts[1].size() + 2));
    if (!devOk || !inoOk || !path.startsWith('/'))
        return {};
    const FolderItem item(path);
    const auto sameFile = [&](const FolderItem& candidate) {
        struct stat st;
        return statPath(candidate.m_path, st) && quint64(st.st_dev) == dev && quint64(st.st_ino) == ino;
    };
    if (ino == 0 || sameFile(item))
        return item;
    // Renamed within its folder: the same device and inode under another name.
    if (const FolderItem parent = item.Parent()) {
        const QString name = entryWithInode(parent.m_path, dev, ino);
        if (!name.isEmpty())
            return parent.Child(name);
    }
    return item;
}

int FolderItem::RenameNoReplace(const QString& from, const QString& to)
{
    int error = sysCall(Step::Rename, from, [&] {
        return ::renameat2(AT_FDCWD, bytes(from).constData(), AT_FDCWD, bytes(to).constData(), RENAME_NOREPLACE);
    });
    // Success and plain failures such as EEXIST or EXDEV end here; only the two errors that can
    // mean a missing flag or call lead to the hard link. There EPERM, the answer for a folder or a
    // file system without hard links, is turned into EINVAL, so the code becomes 105 and not 102.
    if (error != EINVAL && error != ENOSYS)
        return error;
    // A file system without the flag: a hard link fails just the same on an existing name.
    if (::link(bytes(from).constData(), bytes(to).constData()) != 0)
        return errno == EPERM ? EINVAL : errno;
    ::unlink(bytes(from).constData());
    return 0;
}

// Code 100 does not come from this table; failDestinationMissing sets it directly.
int FolderItem::ErrorCodeFromErrno(int error)
{
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
    case ENOTDIR:
        return 101;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 102;
    case ENOMEM:
        return 103;
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY:
        return 104;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP:
        return 105;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return -34;
    case EMLINK:
        return -33;
    case EEXIST:
        return -48; // duplicate name
    default:
        // Others keep their own number, negated: EIO, 5 on Linux, gives -5.
        return -error;
    }
}

// Read once and kept, so a later change of the umask is not seen. A umask of 027 gives 0666 & ~027
// = 0640; when the line cannot be read, 0644 is used.
int FolderItem::DefaultFileMode()
{
    // Reading the umask through umask() would change it for every thread for a moment; the kernel reports it here.
    static const int mode = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const int mask = line.mid(6).trimmed().toInt(&ok, 8);
                    if (ok)
                        return 0666 & ~mask;
                }
            }
        }
        return 0644;
    }();
    return mode;
}

QString FolderItem::RandomNameCharacters(int count)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    name.reserve(count);
    while (name.size() < count) {
        unsigned char random[32];
        // A failed or short draw is thrown away whole and made again, so the name always has
        // `count` characters.
        if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            continue;
        for (unsigned char r : random) {
            // 252 = 7 * 36: values above it would favour the first letters.
            if (r < 252 && name.size() < count)
                name += QLatin1Char(alphabet[r % 36]);
        }
    }
    return name;
}
