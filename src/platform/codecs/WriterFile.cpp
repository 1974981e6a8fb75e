/*
 * Carries the output of the encoders to a file or to memory and keeps the reason when that fails.
 * Descriptor owns the file descriptor and remembers its first error; Output puts a buffered C
 * stream over it, whose callbacks lead back to WriteAll and Close. Because of the buffering, a
 * failed write may show only when the stream is finished, so Finish has the last word on success.
 * MemoryOutput offers the same kind of stream over a growing buffer.
 */
#include "platform/codecs/WriterFile.h"

#include "platform/DescriptorPath.h"
#include "platform/FileSizeSignal.h"
#include "platform/FolderItemFaults.h"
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

// The stream functions of an Output over its Descriptor (fopencookie).
ssize_t streamWrite(void* cookie, const char* data, size_t size)
{
    // Anything short of `size` marks the stream as failed.
    return ssize_t(static_cast<Descriptor*>(cookie)->WriteAll(data, size));
}

// The stream expects the resulting position back through offset, not as the return value.
int streamSeek(void* cookie, off64_t* offset, int whence)
{
    const off_t at = ::lseek(static_cast<Descriptor*>(cookie)->Fd(), off_t(*offset), whence);
    if (at < 0)
        return -1;
    *offset = at;
    return 0;
}

int streamClose(void* cookie)
{
    return static_cast<Descriptor*>(cookie)->Close() ? 0 : -1;
}

} // namespace

QString Reason(int errorNumber)
{
    return SystemError::Text(errorNumber);
}

// Only errors that speak of the disk or file system outrank the library's own message. Any other
// value, including 0 for no error, leaves that message in place.
QString EncoderFailure(const QString& libraryReason, int writeError)
{
    switch (writeError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
    case EROFS:
        return Reason(writeError);
    default:
        return libraryReason;
    }
}

WriteResult Write(FILE* stream, const QByteArray& data)
{
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    // Success may only mean that the data reached the stream's buffer.
    errno = 0;
    if (std::fwrite(data.constData(), 1, size_t(data.size()), stream) == size_t(data.size()))
        return {};
    return WriteResult::Failed(writeFailure(errno));
}

// Overwrites bytes at offset and then returns to the end, so that later writes append again. A
// failed step skips the ones after it.
WriteResult WriteAt(FILE* stream, qint64 offset, const QByteArray& data)
{
    const auto seek = [&](off_t to, int whence) {
        return ::fseeko(stream, to, whence) == 0 ? WriteResult {} : WriteResult::Failed(Reason(errno));
    };
    WriteResult result = seek(off_t(offset), SEEK_SET);
    if (result)
        result = Write(stream, data);
    return result ? seek(0, SEEK_END) : result;
}

Descriptor::Descriptor(const QString& path, bool readable, QString* reason)
    : m_path(path)
{
    // Where the writers begin, so that whoever uses them (the program, a batch driver, a test) gets a write past
    // the file-size limit told as a failure rather than the process ended.
    FileSizeSignal::Ignore();
    const QByteArray native = path.toLocal8Bit();
    // An existing file is emptied and keeps its permissions; mode 0600 applies only to one created
    // here.
    m_fd = ::open(native.constData(),
        (readable ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | DescriptorPath::NoFollow(path) | O_CLOEXEC, 0600);
    if (m_fd < 0)
        *reason = Reason(errno);
}

Descriptor::~Descriptor()
{
    Close();
}

// Continues after partial writes: if 1000 of 4096 bytes are taken, the next call offers the
// remaining 3096. It returns less than size only on failure.
size_t Descriptor::WriteAll(const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(m_fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // The first error is kept, as later ones are often just its consequences. A write that
            // takes nothing sets no errno, so it counts as EIO.
            if (m_writeError == 0)
                m_writeError = put < 0 ? errno : EIO;
            break;
        }
        done += size_t(put);
    }
    return done;
}

// A repeated call returns true even if the first close failed; that error remains in WriteError.
bool Descriptor::Close()
{
    if (m_fd < 0)
        return true;
    const int injected = FolderItemFaults::Check(FolderItemFaults::Step::Close, m_path);
    // The descriptor is gone whatever close answers: it is never closed twice.
    int error = ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
    // The injected fault replaces the outcome only after the real close, so the descriptor is not
    // leaked.
    if (injected)
        error = injected;
    if (error && m_writeError == 0)
        m_writeError = error;
    return error == 0;
}

Output::Output(const QString& path, QString* reason)
    : m_path(path)
    , m_file(std::make_unique<Descriptor>(path, false, reason))
{
    if (!*m_file)
        return;
    m_stream = ::fopencookie(m_file.get(), "wb", { nullptr, streamWrite, streamSeek, streamClose });
    if (!m_stream)
        *reason = Reason(errno);
}

Output::~Output()
{
    // A stream still open here was never finished, so the partial file is removed. After Finish
    // the stream is null and the file stays, even if Finish failed.
    if (!m_stream)
        return;
    std::fclose(m_stream);
    QFile::remove(m_path);
}

WriteResult Output::EncoderFailed(const QString& libraryReason) const
{
    return WriteResult::Failed(EncoderFailure(libraryReason, m_file->WriteError()));
}

WriteResult Output::Finish()
{
    // Needs an open stream. The error flag has to be read before fclose, which frees the stream
    // and may itself fail while flushing the last buffered bytes.
    const bool hadError = std::ferror(m_stream) != 0;
    const bool closed = std::fclose(std::exchange(m_stream, nullptr)) == 0;
    if (closed && !hadError)
        return {};
    return WriteResult::Failed(writeFailure(m_file->WriteError()));
}

WriteResult WriteWhole(const QString& path, const Bytes& bytes)
{
    QString reason;
    Output file(path, &reason);
    if (!file)
        return WriteResult::Failed(reason);
    if (bytes.size > 0)
        std::fwrite(bytes.data.get(), 1, bytes.size, file.Stream()); // a short write shows when the file is finished
    WriteResult result = file.Finish();
    // Finish has already given up the stream, so the destructor of Output would leave the broken
    // file behind.
    if (!result)
        QFile::remove(path);
    return result;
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

// Gives the buffer away once; a second call finds no stream and returns nothing.
std::optional<Bytes> MemoryOutput::Finish()
{
    if (!m_stream)
        return std::nullopt;
    const bool failed = std::ferror(m_stream) != 0;
    const bool closed = std::fclose(std::exchange(m_stream, nullptr)) == 0;
    if (failed || !closed)
        return std::nullopt;
    // The buffer and size are final only after fclose. Taking the pointer out leaves null for the
    // destructor to free, so the shared pointer is the sole owner.
    Bytes bytes { std::shared_ptr<const char>(
                      std::exchange(m_buffer, nullptr), [](const char* b) { std::free(const_cast<char*>(b)); }),
        m_size };
    return bytes;
}

} // namespace Codecs::WriterFile
