#include "platform/codecs/WriterFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Codecs::WriterFile {

QString Reason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

FILE* Open(const QString& path, QString* reason)
{
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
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

bool Close(FILE* stream, QString* reason)
{
    const bool hadError = std::ferror(stream) != 0;
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (closed && !hadError)
        return true;
    *reason = closed || errno == 0 ? QStringLiteral("A write to the file failed") : Reason(errno);
    return false;
}

} // namespace Codecs::WriterFile
