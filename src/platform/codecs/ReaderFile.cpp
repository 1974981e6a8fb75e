#include "platform/codecs/ReaderFile.h"

#include "platform/codecs/ReaderReasons.h"
#include "platform/Interruption.h"
#include "platform/SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReaderFile {

int OpenRegular(const QString& path, QString& reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0) {
        reason = SystemError::Text(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = ReaderReasons::NotARegularFile();
        return -1;
    }
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer when one took the file's place since, and it stays
    // on: some files that read as regular (the kernel's log in /proc) would otherwise block a read for ever.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = SystemError::Text(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = ReaderReasons::NotARegularFile();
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
        reason = SystemError::Text(errno);
        ::close(fd);
    }
    return FilePtr(file);
}

qint64 Size(std::FILE* file)
{
    struct stat st
    {
    };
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
    const QString tooLarge = ReaderReasons::FileTooLarge(maxBytes);
    if (file.size() > maxBytes) {
        reason = tooLarge;
        return false;
    }
    // The reported size is not trusted: the kernel's files (/proc/<pid>/pagemap) report 0 and read on for
    // gigabytes. One byte past the limit tells a file that is too large; a large file is read in pieces, so that a
    // kill need not wait for it.
    constexpr qint64 kPiece = 1 << 20;
    bytes.clear();
    bytes.reserve(qsizetype(file.size() + kPiece));
    qint64 have = 0;
    for (;;) {
        const qint64 wanted = qMin(kPiece, maxBytes + 1 - have);
        bytes.resize(qsizetype(have + wanted));
        const qint64 got = file.read(bytes.data() + have, wanted);
        bytes.resize(qsizetype(have + qMax<qint64>(got, 0)));
        if (got < 0) {
            reason = file.errorString();
            bytes.clear();
            return false;
        }
        have += got;
        if (have > maxBytes) {
            reason = tooLarge;
            bytes.clear();
            return false;
        }
        if (got == 0)
            return true;
        if (got == wanted)
            Interruption::Point(); // a whole piece: more may follow
    }
}

} // namespace ReaderFile
