#include "platform/NamedMutex.h"

#include "platform/PrivateFolder.h"
#include "platform/SystemLog.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

NamedMutex::NamedMutex(const QString& name, const QString& folder)
    : m_path(folder + QLatin1Char('/') + name + QStringLiteral(".lock"))
{
}

NamedMutex::~NamedMutex()
{
    Leave();
}

bool NamedMutex::TryEnter()
{
    if (Held())
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    // No link is followed, so another user cannot point the lock at a file of theirs.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_openFailed = fd < 0;
    if (fd < 0)
        return false;
    // A lock file another user made is not this user's lock, whoever holds it.
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        m_openFailed = true;
        return false;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void NamedMutex::Leave()
{
    if (!Held())
        return;
    // The file stays: removing it would let a second process lock a new file while a third still waits on the old.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

QString NamedMutex::RuntimeFolder()
{
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        return {};
    if (PrivacyOf(dir) != FolderPrivacy::Private) {
        SystemLog::Log(QStringLiteral("The runtime folder is not the user's own or others may write to it: ") + dir);
        return {};
    }
    return dir;
}
