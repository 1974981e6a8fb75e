#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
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

// The missing parents get the mode the XDG rules ask of the base folders a program makes (0700). A failure shows
// when the folder itself is made.
void makeParents(const QString& folder)
{
    QStringList missing;
    for (QString parent = QFileInfo(folder).absolutePath(); !QFileInfo::exists(parent) && parent != QDir::rootPath();
         parent = QFileInfo(parent).absolutePath())
        missing.prepend(parent);
    for (const QString& parent : std::as_const(missing))
        ::mkdir(QFile::encodeName(parent).constData(), 0700);
}

} // namespace

OpenedFolder::OpenedFolder(const QString& folder)
    : m_path(folder)
{
    if (folder.isEmpty())
        return;
    // O_NOFOLLOW refuses a link at the last step; a link further up the path is the user's own choice of place.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    m_privacy = privacyOf(m_fd);
}

OpenedFolder OpenedFolder::Own(const QString& folder, bool parents)
{
    if (folder.isEmpty())
        return {};
    if (parents)
        makeParents(folder);
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    OpenedFolder opened(folder);
    opened.MakePrivate();
    return opened;
}

OpenedFolder::~OpenedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenedFolder::OpenedFolder(OpenedFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_privacy(std::exchange(other.m_privacy, FolderPrivacy::NotUsable))
    , m_path(std::move(other.m_path))
{
}

OpenedFolder& OpenedFolder::operator=(OpenedFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_privacy = std::exchange(other.m_privacy, FolderPrivacy::NotUsable);
        m_path = std::move(other.m_path);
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
