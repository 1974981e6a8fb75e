#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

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

} // namespace Codecs::WriterFile
