#include "platform/PrivateFolder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

FolderPrivacy privacyOf(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return FolderPrivacy::NotUsable;
    return (st.st_mode & 077) == 0 ? FolderPrivacy::Private : FolderPrivacy::OpenToOthers;
}

} // namespace

OpenedFolder::OpenedFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // O_NOFOLLOW refuses a link at the last step; a link further up the path is the user's own choice of place.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    m_privacy = privacyOf(m_fd);
}

OpenedFolder::~OpenedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenedFolder::OpenedFolder(OpenedFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_privacy(std::exchange(other.m_privacy, FolderPrivacy::NotUsable))
{
}

OpenedFolder& OpenedFolder::operator=(OpenedFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_privacy = std::exchange(other.m_privacy, FolderPrivacy::NotUsable);
    }
    return *this;
}

bool OpenedFolder::MakePrivate()
{
    if (m_privacy == FolderPrivacy::OpenToOthers && ::fchmod(m_fd, 0700) == 0)
        m_privacy = privacyOf(m_fd);
    return m_privacy == FolderPrivacy::Private;
}

QByteArray OpenedFolder::EntryPath(const QByteArray& name) const
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd) + '/' + name;
}

FolderPrivacy PrivacyOf(const QString& folder)
{
    return OpenedFolder(folder).Privacy();
}
