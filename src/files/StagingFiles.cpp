#include "files/StagingFiles.h"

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

// A staging file this process is writing, and the descriptor that holds its lock.
struct Held
{
    QByteArray path;
    int fd;
};

// Guards the held files; a sweep also checks and removes under it, so that it never takes this process's own file
// (on a network file system flock may be emulated by per-process locks, which do not exclude this process).
std::mutex g_heldMutex;
std::vector<Held> g_heldFiles;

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

// Lets go of the files that have left their staging name. Called with the mutex held.
void releaseFinished()
{
    std::erase_if(g_heldFiles, [](const Held& held) {
        if (stillAt(AT_FDCWD, held.path.constData(), held.fd))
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
    return std::any_of(g_heldFiles.begin(), g_heldFiles.end(), [&](const Held& held) {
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

} // namespace

int CreateHeld(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const int fd = ::open(bytes.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // A file system without locks gives files that no sweep can tell from abandoned ones, and so never removes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd); // a sweep took it between its making and the lock, and removes it
        return EEXIST;
    }
    std::lock_guard lock(g_heldMutex);
    releaseFinished();
    if (!stillAt(AT_FDCWD, bytes.constData(), fd)) {
        ::close(fd);
        return EEXIST;
    }
    g_heldFiles.push_back({ bytes, fd });
    return 0;
}

int RemoveAbandoned(const QString& folder, const QString& prefix, int length)
{
    const QByteArray folderBytes = QFile::encodeName(folder);
    const int dirFd = ::open(folderBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    const QByteArray prefixBytes = prefix.toLatin1();
    int removed = 0;
    std::lock_guard lock(g_heldMutex);
    releaseFinished();
    while (const dirent* entry = ::readdir(dir)) {
        if (hasStagingName(entry->d_name, prefixBytes, length) && !isHeldHere(dirFd, entry->d_name)
            && removeIfAbandoned(dirFd, entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace StagingFiles
