#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>

// Where a list keeps its rows' thumbnails: a file of its own without a name in the private temporary folder, so that
// a list of 100,000 photos holds a few bytes a row in memory. Thumbnails are only appended: the space of a removed
// row comes back when the store goes. Safe to use from several threads at once.
class ThumbnailStore
{
public:
    ThumbnailStore() = default;
    ~ThumbnailStore();
    ThumbnailStore(const ThumbnailStore&) = delete;
    ThumbnailStore& operator=(const ThumbnailStore&) = delete;

    // Where the bytes were put; negative when the store cannot take them (no temporary folder, a full disk): the
    // caller then keeps them itself.
    qint64 Append(const QByteArray& bytes);
    // The bytes an Append put at `offset`; empty when they cannot be read back.
    QByteArray Read(qint64 offset, int length) const;

private:
    // The file is made at the first Append; -1 until then, or for good once making it failed.
    int descriptor();

    std::once_flag m_opened;
    int m_fd = -1;
    std::atomic<qint64> m_end { 0 };
};
