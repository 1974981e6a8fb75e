#include "platform/codecs/ReaderFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReaderFile {

int OpenRegular(const QString& path, QString& reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = QStringLiteral("not a regular file");
        return -1;
    }
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer when one took the file's place since, and it stays
    // on: some files that read as regular (the kernel's log in /proc) would otherwise block a read for ever.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = QStringLiteral("not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

FilePtr OpenStream(const QString& path, QString& reason)
{
    const int fd = OpenRegular(path, reason);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
    }
    return FilePtr(file);
}

qint64 Size(std::FILE* file)
{
    struct stat st {};
    return ::fstat(::fileno(file), &st) == 0 ? qint64(st.st_size) : -1;
}

bool ReadAll(const QString& path, QByteArray& bytes, QString& reason, qint64 maxBytes)
{
    const int fd = OpenRegular(path, reason);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = file.errorString();
        return false;
    }
    if (file.size() > maxBytes) {
        reason = QStringLiteral("file too large");
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace ReaderFile
