#include "platform/codecs/WriterFile.h"

#include "platform/DescriptorPath.h"
#include "platform/SystemError.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace Codecs::WriterFile {

namespace {

// The reason of a failed write: the system's, when it gave one.
QString writeFailure(int errorNumber)
{
    return errorNumber == 0 ? QStringLiteral("A write to the file failed") : Reason(errorNumber);
}

} // namespace

QString Reason(int errorNumber)
{
    return SystemError::Text(errorNumber);
}

QString EncoderFailure(const QString& libraryReason, int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
    case EROFS:
        return Reason(errorNumber);
    default:
        return libraryReason;
    }
}

int FailedWriteError(FILE* stream)
{
    if (!std::ferror(stream))
        return 0;
    std::clearerr(stream);
    // Past the last page the file holds: a full file system refuses it even where the file's last page has room.
    static const char zeros[4096] = {};
    for (int i = 0; i < 16; ++i) {
        errno = 0;
        if (::fseeko(stream, 0, SEEK_END) != 0 || std::fwrite(zeros, 1, sizeof zeros, stream) != sizeof zeros
            || std::fflush(stream) != 0)
            return errno;
    }
    return 0;
}

FILE* Open(const QString& path, QString* reason)
{
    const QByteArray native = path.toLocal8Bit();
    const int fd
        = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | DescriptorPath::NoFollow(path) | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = Reason(errno);
        return nullptr;
    }
    FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        *reason = Reason(errno);
        ::close(fd);
    }
    return stream;
}

bool Write(FILE* stream, const QByteArray& data, QString* reason)
{
    errno = 0;
    if (std::fwrite(data.constData(), 1, size_t(data.size()), stream) == size_t(data.size()))
        return true;
    *reason = writeFailure(errno);
    return false;
}

bool WriteAt(FILE* stream, qint64 offset, const QByteArray& data, QString* reason)
{
    const auto seek = [&](off_t to, int whence) {
        if (::fseeko(stream, to, whence) == 0)
            return true;
        *reason = Reason(errno);
        return false;
    };
    return seek(off_t(offset), SEEK_SET) && Write(stream, data, reason) && seek(0, SEEK_END);
}

bool Close(FILE* stream, QString* reason)
{
    const bool hadError = std::ferror(stream) != 0;
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (closed && !hadError)
        return true;
    *reason = writeFailure(closed ? 0 : errno);
    return false;
}

Output::Output(const QString& path, QString* reason)
    : m_path(path)
    , m_stream(Open(path, reason))
{
}

Output::~Output()
{
    if (!m_stream)
        return;
    std::fclose(m_stream);
    QFile::remove(m_path);
}

bool Output::Finish(QString* reason)
{
    return Close(std::exchange(m_stream, nullptr), reason);
}

bool WriteWhole(const QString& path, const Bytes& bytes, QString* reason)
{
    Output file(path, reason);
    if (!file)
        return false;
    errno = 0;
    if (bytes.size > 0 && std::fwrite(bytes.data.get(), 1, bytes.size, file.Stream()) != bytes.size) {
        *reason = writeFailure(errno);
        return false; // the partial file goes with `file`
    }
    if (file.Finish(reason))
        return true;
    QFile::remove(path);
    return false;
}

MemoryOutput::MemoryOutput()
    : m_stream(::open_memstream(&m_buffer, &m_size))
{
}

MemoryOutput::~MemoryOutput()
{
    if (m_stream)
        std::fclose(m_stream);
    std::free(m_buffer);
}

std::optional<Bytes> MemoryOutput::Finish()
{
    if (!m_stream)
        return std::nullopt;
    const bool failed = std::ferror(m_stream) != 0;
    const bool closed = std::fclose(std::exchange(m_stream, nullptr)) == 0;
    if (failed || !closed)
        return std::nullopt;
    Bytes bytes { std::shared_ptr<const char>(
                      std::exchange(m_buffer, nullptr), [](const char* b) { std::free(const_cast<char*>(b)); }),
        m_size };
    return bytes;
}

} // namespace Codecs::WriterFile
