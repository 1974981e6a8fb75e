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

int NamedMutex::openLockFile(int flags, QString& refusal) const
{
    const int fd = ::openat(
        m_folder->Descriptor(), QFile::encodeName(m_name).constData(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        refusal = DescribeOpenFailure(errno);
        return -1;
    }
    // A lock file another user made is not this user's lock, whoever holds it; and only a file is the lock, which
    // every launch takes for the same.
    struct stat st;
    refusal = ::fstat(fd, &st) != 0 ? SystemError::Text(errno)
        : !S_ISREG(st.st_mode)      ? QStringLiteral("not a file")
        : st.st_uid != ::geteuid()  ? QStringLiteral("another user's")
                                    : QString();
    if (refusal.isEmpty())
        return fd;
    ::close(fd);
    return -1;
}

namespace {

int lockFile(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

bool NamedMutex::TryEnter()
{
    if (Held())
        return true;
    m_openFailed = true;
    m_refusal.clear();
    if (!m_folder || !m_folder->IsPrivate())
        return false;
    const int fd = openLockFile(O_CREAT, m_refusal);
    if (fd < 0)
        return false;
    m_openFailed = false;
    if (lockFile(fd, LOCK_EX) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool NamedMutex::HeldElsewhere() const
{
    if (Held() || !m_folder || !m_folder->IsPrivate())
        return false;
    QString refusal;
    const int fd = openLockFile(0, refusal);
    if (fd < 0)
        return false;
    // Shared, and let go at once: two launches looking at the same moment do not take each other for the program.
    const bool held = lockFile(fd, LOCK_SH) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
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
    if (dir.isEmpty()) {
        // Where a session's manager makes it, unless TARNWICK_SESSION_RUNTIME_DIR names another place (a sandbox's).
        const QString session = qEnvironmentVariable(
            "TARNWICK_SESSION_RUNTIME_DIR", QStringLiteral("/run/user/") + QString::number(::geteuid()));
        auto folder = std::make_shared<OpenedFolder>(session);
        return folder->IsPrivate() ? folder : SharedFolder();
    }
    auto folder = std::make_shared<OpenedFolder>(dir);
    if (!folder->IsPrivate()) {
        SystemLog::Log(QStringLiteral("The runtime folder is not the user's own or others may write to it: %1 (%2)")
                           .arg(dir, folder->Refusal()));
        return {};
    }
    return folder;
}
