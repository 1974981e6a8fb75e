#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>

// Opening an image file for a reader. Only regular files are opened: a FIFO, device or socket is refused without
// blocking, so a reader never waits forever or reads without end.
namespace ReaderFile {

struct FileCloser
{
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A descriptor open for reading, or -1 with the reason set. It stays non-blocking: a read that would wait fails.
int OpenRegular(const QString& path, QString& reason);
// The same as a stdio stream.
FilePtr OpenStream(const QString& path, QString& reason);
// The size of an open file in bytes, -1 when it cannot be told.
qint64 Size(std::FILE* file);
// The whole file; false with the reason set when it cannot be read or holds more than maxBytes, whatever size it
// reports (no more than maxBytes + 1 bytes are read). Between the pieces of a large file it is an Interruption::Point.
bool ReadAll(const QString& path, QByteArray& bytes, QString& reason, qint64 maxBytes);

} // namespace ReaderFile
