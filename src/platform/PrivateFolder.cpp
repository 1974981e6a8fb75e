/*
 * Opens a folder without following a link at its last step and judges its owner and mode through
 * the open descriptor. The constructor only opens and judges; Own makes the folder first and then
 * narrows its mode. The descriptor has one owner at a time, handed on by moves and closed at the
 * end. Refusal turns the judgement and the saved errno into words.
 */
#include "platform/PrivateFolder.h"

#include "platform/SystemError.h"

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
    // The mask keeps the group and other bits: mode 0750 leaves 050 and is open to others, 0700
    // leaves 0 and is private.
    return (st.st_mode & 077) == 0 ? FolderPrivacy::Private : FolderPrivacy::OpenToOthers;
}

// The missing parents get the mode the XDG rules ask of the base folders a program makes (0700). A failure shows
// when the folder itself is made.
void makeParents(const QString& folder)
{
    // Walks up to the nearest folder that exists, putting each missing one in front, so that mkdir
    // runs from the outside in. For /a/b/c/d with only /a present it makes /a/b, then /a/b/c.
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
    const QByteArray path = QFile::encodeName(folder);
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // errno is saved at once, before the lstat below can overwrite it.
    m_error = m_fd < 0 ? errno : 0;
    // A link is refused as not a folder: told as what it is.
    struct stat st;
    if (m_error == ENOTDIR && ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        m_error = ELOOP;
    m_privacy = privacyOf(m_fd);
}

OpenedFolder OpenedFolder::Own(const QString& folder, bool parents)
{
    if (folder.isEmpty())
        return {};
    if (parents)
        makeParents(folder);
    // EEXIST is no failure: whatever has the name goes on to the opening, which refuses a link, a
    // file or another user's folder.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        OpenedFolder missing;
        missing.m_error = errno;
        missing.m_path = folder;
        return missing;
    }
    OpenedFolder opened(folder);
    // The result is not lost: a folder that could not be closed to others keeps its state in
    // m_privacy, which the caller has to look at.
    opened.MakePrivate();
    return opened;
}

OpenedFolder::~OpenedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The source is left with -1, so its destructor closes nothing.
OpenedFolder::OpenedFolder(OpenedFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_error(std::exchange(other.m_error, 0))
    , m_privacy(std::exchange(other.m_privacy, FolderPrivacy::NotUsable))
    , m_path(std::move(other.m_path))
{
}

OpenedFolder& OpenedFolder::operator=(OpenedFolder&& other) noexcept
{
    // Assigned to itself, the object would otherwise close the descriptor it goes on holding.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::exchange(other.m_error, 0);
        m_privacy = std::exchange(other.m_privacy, FolderPrivacy::NotUsable);
        m_path = std::move(other.m_path);
    }
    return *this;
}

QString OpenedFolder::Refusal() const
{
    if (m_privacy == FolderPrivacy::Private)
        return {};
    if (m_privacy == FolderPrivacy::OpenToOthers)
        return QStringLiteral("others may enter it");
    if (m_fd >= 0)
        return QStringLiteral("another user's");
    // An object that never opened anything has no error saved and is described as missing.
    return DescribeOpenFailure(m_error ? m_error : ENOENT);
}

bool OpenedFolder::MakePrivate()
{
    // Works on the open folder, not its path, and reads the mode back instead of assuming the
    // change took. A NotUsable folder is left untouched.
    if (m_privacy == FolderPrivacy::OpenToOthers && ::fchmod(m_fd, 0700) == 0)
        m_privacy = privacyOf(m_fd);
    return m_privacy == FolderPrivacy::Private;
}

QByteArray OpenedFolder::EntryPath(const QByteArray& name) const
{
    // With descriptor 5 the name "lock" becomes /proc/self/fd/5/lock. It needs an open folder:
    // Descriptor must not be -1.
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd) + '/' + name;
}

QString DescribeOpenFailure(int error)
{
    switch (error) {
    case ELOOP:
        return QStringLiteral("a link");
    case EISDIR:
        return QStringLiteral("a folder");
    case ENOTDIR:
        return QStringLiteral("not a folder");
    default:
        return SystemError::Text(error);
    }
}
