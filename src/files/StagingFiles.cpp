#include "files/StagingFiles.h"

#include "platform/DescriptorPath.h"
#include "platform/FolderItem.h"
#include "platform/FolderItemFaults.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace StagingFiles {

namespace {

// A staging file this process is writing, and the descriptor that holds it (and its lock).
struct Held
{
    QByteArray path; // its hidden name, or its descriptor path when it has none
    int fd;
    bool nameless;
};

// Guards the held files; a sweep also checks and removes under it, so that it never takes this process's own file
// (on a network file system flock may be emulated by per-process locks, which do not exclude this process).
// The process's own staging files, process-wide as the locks on them are.
struct HeldFiles
{
    std::mutex mutex;
    std::vector<Held> files;
};
HeldFiles g_held;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptor's file is still the one at the name.
bool stillAt(int dirFd, const char* name, int fd)
{
    struct stat atName
    {
    }, open {};
    return ::fstatat(dirFd, name, &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
        && sameFile(atName, open);
}

std::vector<Held>::iterator findHeld(const QByteArray& path)
{
    return std::find_if(g_held.files.begin(), g_held.files.end(), [&](const Held& held) { return held.path == path; });
}

// Closes the file's descriptor, which drops its lock, and forgets it. Called with the mutex held.
void release(std::vector<Held>::iterator held)
{
    ::close(held->fd);
    g_held.files.erase(held);
}

// Lets go of named files that left their staging name by other means than Place and Discard. Called with the mutex
// held.
void releaseMoved()
{
    std::erase_if(g_held.files, [](const Held& held) {
        if (held.nameless || stillAt(AT_FDCWD, held.path.constData(), held.fd))
            return false;
        ::close(held.fd);
        return true;
    });
}

bool isHeldHere(int dirFd, const char* name)
{
    struct stat atName
    {
    };
    if (::fstatat(dirFd, name, &atName, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return std::any_of(g_held.files.begin(), g_held.files.end(), [&](const Held& held) {
        struct stat open
        {
        };
        return ::fstat(held.fd, &open) == 0 && sameFile(atName, open);
    });
}

bool hasStagingName(const char* name, const QByteArray& prefix, int length)
{
    if (std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0
        || std::strlen(name) != size_t(prefix.size() + length))
        return false;
    for (const char* c = name + prefix.size(); *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')))
            return false;
    return true;
}

// Removes the entry when it is a regular file that nobody holds. Called with the mutex held.
bool removeIfAbandoned(int dirFd, const char* name)
{
    const int fd = ::openat(dirFd, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool removed = false;
    // The name is checked again under the lock: the writer may have renamed its file into place meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(dirFd, name, fd))
        removed = ::unlinkat(dirFd, name, 0) == 0;
    ::close(fd);
    return removed;
}

int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// Flushes a file to disk before it replaces an older one, so that a crash leaves the old file or the whole new one;
// 0, or the errno value of a flush that failed (an input/output error where the disk could not keep the data).
int flush(int fd, const QString& path)
{
    if (const int injected = FolderItemFaults::Check(FolderItemFaults::Step::Sync, path))
        return injected;
    return errorOf(::fsync(fd));
}

// A hard link of the nameless file at `to`; EEXIST when the name is taken.
int linkNameless(const QByteArray& descriptorPath, const QByteArray& to)
{
    return errorOf(::linkat(AT_FDCWD, descriptorPath.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW));
}

// A nameless file over `destination`: linked to a free hidden name first (which sweeps leave alone, the file being
// held), then renamed over the old file in one step.
int replaceWithNameless(
    const QByteArray& descriptorPath, const QByteArray& destination, const std::function<QString()>& hiddenName)
{
    constexpr int kTries = 1000;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const QByteArray hidden = native(hiddenName());
        if (const int error = linkNameless(descriptorPath, hidden)) {
            if (error == EEXIST)
                continue;
            return error;
        }
        const int error = errorOf(::rename(hidden.constData(), destination.constData()));
        if (error)
            ::unlink(hidden.constData());
        return error;
    }
    return EEXIST;
}

} // namespace

QString CreateNameless(const QString& folder)
{
    // The writers open the file through its descriptor path, which needs /proc.
    static const bool descriptorPaths = ::access("/proc/self/fd", X_OK) == 0;
    if (!descriptorPaths || FolderItemFaults::Check(FolderItemFaults::Step::Create, folder))
        return {};
    const int fd = ::open(native(folder).constData(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    // Locked like a named file, for the hidden name a replacement passes through.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QString path = DescriptorPath::Of(fd);
    std::lock_guard lock(g_held.mutex);
    g_held.files.push_back({ native(path), fd, true });
    return path;
}

int CreateHeld(const QString& path)
{
    const QByteArray bytes = native(path);
    const int fd = ::open(bytes.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // A file system without locks gives files that no sweep can tell from abandoned ones, and so never removes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd); // a sweep took it between its making and the lock, and removes it
        return EEXIST;
    }
    std::lock_guard lock(g_held.mutex);
    releaseMoved();
    if (!stillAt(AT_FDCWD, bytes.constData(), fd)) {
        ::close(fd);
        return EEXIST;
    }
    g_held.files.push_back({ bytes, fd, false });
    return 0;
}

bool IsHeld(const QString& path)
{
    std::lock_guard lock(g_held.mutex);
    return findHeld(native(path)) != g_held.files.end();
}

int Place(const QString& path, const QString& destination, bool replace, const std::function<QString()>& hiddenName)
{
    const QByteArray from = native(path);
    const QByteArray to = native(destination);
    // Held throughout: the descriptor must not go while the file moves, and a sweep finds the file by it under
    // whatever name it has.
    std::lock_guard lock(g_held.mutex);
    const auto held = findHeld(from);
    if (held == g_held.files.end())
        return ENOENT;
    const auto move = [&] {
        if (!held->nameless && !replace)
            return FolderItem::RenameNoReplace(path, destination);
        if (const int injected = FolderItemFaults::Check(FolderItemFaults::Step::Rename, path))
            return injected;
        // A file the disk could not keep replaces nothing: the older file stays as it is.
        if (const int unflushed = replace ? flush(held->fd, path) : 0)
            return unflushed;
        if (!held->nameless)
            return errorOf(::rename(from.constData(), to.constData()));
        return replace ? replaceWithNameless(from, to, hiddenName) : linkNameless(from, to);
    };
    const int error = move();
    if (!error)
        release(held);
    return error;
}

bool Discard(const QString& path)
{
    const QByteArray bytes = native(path);
    std::lock_guard lock(g_held.mutex);
    const auto found = findHeld(bytes);
    if (found == g_held.files.end())
        return false;
    if (!found->nameless && stillAt(AT_FDCWD, bytes.constData(), found->fd))
        ::unlink(bytes.constData());
    release(found);
    return true;
}

int RemoveAbandoned(const QString& folder, const QString& prefix, int length)
{
    const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    const QByteArray prefixBytes = prefix.toLatin1();
    int removed = 0;
    std::lock_guard lock(g_held.mutex);
    releaseMoved();
    while (const dirent* entry = ::readdir(dir)) {
        if (hasStagingName(entry->d_name, prefixBytes, length) && !isHeldHere(dirFd, entry->d_name)
            && removeIfAbandoned(dirFd, entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace StagingFiles
