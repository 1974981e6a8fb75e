#pragma once

// Another user's stand-in for a running instance: a child process that, as `nobody` where this process may switch to
// it (it runs as root) and else as this user, holds "<name>.lock" in a folder and listens on "<name>.socket" there,
// writing whatever a launch sends it to a record file and answering as the program does. What a second launch must
// never take for its own running instance.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

class OtherUsersInstance
{
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNoGroup = 65534;

    OtherUsersInstance(const QString& folder, const QString& name, const QString& record)
    {
        const QByteArray lock = QFile::encodeName(folder + '/' + name + ".lock");
        const QByteArray socketPath = QFile::encodeName(folder + '/' + name + ".socket");
        const int recordFd = ::open(QFile::encodeName(record).constData(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        int ready[2];
        if (recordFd < 0 || ::pipe(ready) != 0)
            return;
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here on: the parent may have had other threads.
            ::close(ready[0]);
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
                ::_exit(1);
            ::umask(0);
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0666);
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || server < 0
                || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
                || ::chmod(address.sun_path, 0777) != 0 || ::listen(server, 8) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "1", 1);
            for (;;) {
                const int client = ::accept(server, nullptr, nullptr);
                if (client < 0)
                    continue;
                char buffer[4096];
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n > 0)
                    (void)!::write(recordFd, buffer, size_t(n));
                (void)!::write(client, "1", 1);
                ::close(client);
            }
        }
        ::close(ready[1]);
        ::close(recordFd);
        pollfd waiting { ready[0], POLLIN, 0 };
        char byte = 0;
        m_ready = m_pid > 0 && ::poll(&waiting, 1, 60000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }

    ~OtherUsersInstance()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }

    OtherUsersInstance(const OtherUsersInstance&) = delete;
    OtherUsersInstance& operator=(const OtherUsersInstance&) = delete;

    // The lock is held and the socket listens.
    bool Ready() const { return m_ready; }
    // Whether the stand-in is another user (else this test could not switch and it is this user's own).
    static bool IsAnotherUser() { return ::geteuid() == 0; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};
