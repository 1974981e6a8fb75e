#pragma once

#include "platform/codecs/WriteResult.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>

// The file side of the writers: how an output file is opened, written and finished.
namespace Codecs::WriterFile {

// Writes all of data at the stream's position; the system's reason when any of it could not be written.
WriteResult Write(FILE* stream, const QByteArray& data);
// Writes data over the bytes at offset from the start, for a header whose sizes are known only once the rest is
// written, then goes back to the end.
WriteResult WriteAt(FILE* stream, qint64 offset, const QByteArray& data);
// The system's text for an errno value.
QString Reason(int errorNumber);
// The reason of an encoder's failed step: the system's where the error of a failed write tells what the library's
// message cannot (a full disk or quota, a file grown too large, an input/output error, a read-only file system),
// else the library's.
QString EncoderFailure(const QString& libraryReason, int writeError);

// An output file's descriptor, opened for writing and truncated. A symbolic link is refused (the temporary file was
// created by us and must not be swapped for a link), except a descriptor path of this process (DescriptorPath).
// Every write goes through WriteAll, which keeps the system's error of the first write that failed: a library goes
// on calling the system after a failed write, so errno no longer tells why once the library reports the failure.
class Descriptor
{
public:
    // With `readable`, opened for reading too (an encoder that reads back what it wrote).
    Descriptor(const QString& path, bool readable, QString* reason);
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    explicit operator bool() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Writes all of `size` bytes; the count written, short when a write failed.
    size_t WriteAll(const void* data, size_t size);
    // The errno of the first write that failed, or of a failed Close; 0 while none has.
    int WriteError() const { return m_writeError; }
    // Closes the descriptor; false when the system reports a failure it had kept (a delayed write error).
    bool Close();

private:
    QString m_path;
    int m_fd;
    int m_writeError = 0;
};

// One write's file, through a stream of its own over a Descriptor. When it goes unfinished (an exception or an
// interruption cut the write off) it is closed and removed, so that no partial output stays behind.
class Output
{
public:
    Output(const QString& path, QString* reason);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    explicit operator bool() const { return m_stream != nullptr; }
    FILE* Stream() const { return m_stream; }
    // An encoder's failure to write into this file: its reason as EncoderFailure gives it for the first failed write.
    WriteResult EncoderFailed(const QString& libraryReason) const;
    // Closes the file, which stays whatever happens; the system's reason when any byte could not be written.
    WriteResult Finish();

private:
    QString m_path;
    std::unique_ptr<Descriptor> m_file;
    FILE* m_stream = nullptr;
};

// An encoded file held in memory: an encode done before its file is named goes to the file in one write later.
struct Bytes
{
    std::shared_ptr<const char> data;
    size_t size = 0;
};

// Writes `bytes` as the whole of the file at path (opened as Output does); the partial file is removed when any of it
// could not be written.
WriteResult WriteWhole(const QString& path, const Bytes& bytes);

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
