#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>

// The file side of the writers: how an output file is opened, written and finished.
namespace Codecs::WriterFile {

// Opens path for writing, truncating it; a symbolic link is refused (the temporary file was created by us and
// must not be swapped for a link), except a descriptor path of this process (DescriptorPath). Returns null with the
// system's reason in *reason on failure.
FILE* Open(const QString& path, QString* reason);
// Writes all of data at the stream's position. False (with the reason) when any of it could not be written.
bool Write(FILE* stream, const QByteArray& data, QString* reason);
// Writes data over the bytes at offset from the start, for a header whose sizes are known only once the rest is
// written, then goes back to the end. False (with the reason) when the stream cannot seek or the write failed.
bool WriteAt(FILE* stream, qint64 offset, const QByteArray& data, QString* reason);
// Flushes and closes a stream opened by Open. False (with the reason) when any buffered byte could not be written.
bool Close(FILE* stream, QString* reason);
// The system's text for an errno value.
QString Reason(int errorNumber);
// The reason of an encoder's failed step: the system's where errno tells what the library's message cannot (a full
// disk or quota, a file grown too large, an input/output error), else the library's. The caller clears errno before
// the step, so that no earlier failure is told for it.
QString EncoderFailure(const QString& libraryReason, int errorNumber);
// Why a write to `stream` failed, asked of the system again, for a library that goes on calling the system after a
// failed write, so that errno is then its last call's: the stream's end is written to once more (a few zero bytes,
// in a file that is given up anyway). 0 when no write to the stream failed, or the new write goes through.
int FailedWriteError(FILE* stream);

// One write's file, opened by Open. When it goes unfinished (an exception or an interruption cut the write off) it
// is closed and removed, so that no partial output stays behind.
class Output
{
public:
    Output(const QString& path, QString* reason);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    explicit operator bool() const { return m_stream != nullptr; }
    FILE* Stream() const { return m_stream; }
    // Closes the file, which stays whatever happens; false (with the reason) as Close.
    bool Finish(QString* reason);

private:
    QString m_path;
    FILE* m_stream;
};

// An encoded file held in memory: an encode done before its file is named goes to the file in one write later.
struct Bytes
{
    std::shared_ptr<const char> data;
    size_t size = 0;
};

// Writes `bytes` as the whole of the file at path (opened as Open does). False with the reason when any of it could
// not be written; the partial file is then removed.
bool WriteWhole(const QString& path, const Bytes& bytes, QString* reason);

// A stream into memory, for an encoder that writes to a FILE*.
class MemoryOutput
{
public:
    MemoryOutput();
    ~MemoryOutput();
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    // Null when there was no memory for it.
    FILE* Stream() const { return m_stream; }
    // Closes the stream and gives what was written; nothing when a write failed.
    std::optional<Bytes> Finish();

private:
    FILE* m_stream = nullptr;
    char* m_buffer = nullptr;
    size_t m_size = 0;
};

} // namespace Codecs::WriterFile
