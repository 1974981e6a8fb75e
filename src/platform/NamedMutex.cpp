#include "platform/NamedMutex.h"

#include "platform/SystemError.h"
#include "platform/SystemLog.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

NamedMutex::NamedMutex(const QString& name, SharedFolder folder)
    : m_name(name + QStringLiteral(".lock"))
    , m_folder(std::move(folder))
{
}

NamedMutex::~NamedMutex()
{
    Leave();
}

QString NamedMutex::LockPath() const
{
    return m_folder ? m_folder->Path() + QLatin1Char('/') + m_name : m_name;
}

bool NamedMutex::TryEnter()
{
    if (Held())
        return true;
    m_openFailed = true;
    if (!m_folder || !m_folder->IsPrivate())
        return false;
    // No link is followed, so another user cannot point the lock at a file of theirs.
    const int fd = ::openat(
        m_folder->Descriptor(), QFile::encodeName(m_name).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        refuse(DescribeOpenFailure(errno));
        return false;
    }
    // A lock file another user made is not this user's lock, whoever holds it; and only a file is the lock, which
    // every launch takes for the same.
    struct stat st;
    const QString refusal = ::fstat(fd, &st) != 0 ? SystemError::Text(errno)
        : !S_ISREG(st.st_mode)                    ? QStringLiteral("not a file")
        : st.st_uid != ::geteuid()                ? QStringLiteral("another user's")
                                                  : QString();
    if (!refusal.isEmpty()) {
        ::close(fd);
        refuse(refusal);
        return false;
    }
    m_openFailed = false;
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

void NamedMutex::refuse(const QString& why) const
{
    SystemLog::Log(QStringLiteral("The single-instance lock could not be made: %1 (%2)").arg(LockPath(), why));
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

SharedFolder NamedMutex::RuntimeFolder()
{
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        return {};
    auto folder = std::make_shared<OpenedFolder>(dir);
    if (!folder->IsPrivate()) {
        SystemLog::Log(QStringLiteral("The runtime folder is not the user's own or others may write to it: %1 (%2)")
                           .arg(dir, folder->Refusal()));
        return {};
    }
    return folder;
}
