#include "graphics/ThumbnailStore.h"

#include "files/FolderItemExtension_TempFiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A file that disappears with its last descriptor, even when the program is killed: nothing is left behind.
int openUnnamed(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without unnamed files: a private name, let go of at once.
    const FolderItem named = FolderItemExtension::GetTempFolderItemVBK(true, QString());
    if (named.IsNil())
        return -1;
    const QByteArray path = QFile::encodeName(named.NativePath());
    const int namedFd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    ::unlink(path.constData());
    return namedFd;
}

} // namespace

ThumbnailStore::~ThumbnailStore()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int ThumbnailStore::descriptor()
{
    std::call_once(m_opened, [this] {
        const FolderItem folder = FolderItemExtension::TemporaryFolder();
        if (!folder.IsNil())
            m_fd = openUnnamed(QFile::encodeName(folder.NativePath()));
    });
    return m_fd;
}

qint64 ThumbnailStore::Append(const QByteArray& bytes)
{
    const int fd = descriptor();
    if (fd < 0 || bytes.isEmpty())
        return -1;
    const qint64 offset = m_end.fetch_add(bytes.size());
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        written += n;
    }
    return offset;
}

QByteArray ThumbnailStore::Read(qint64 offset, int length) const
{
    if (m_fd < 0 || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    return bytes;
}
