#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

// Where a list keeps its rows' thumbnails: a file of its own without a name, so that a list of 100,000 photos holds a
// few bytes a row in memory and nothing is left behind when the program ends, however it ends. The file goes on a
// disk: into the private temporary folder, or into the user's cache folder where the temporary folder is held in
// memory (a tmpfs) or cannot be used; only where neither is on a disk into a folder in memory. The space of a
// released thumbnail is taken again by later ones, and its whole blocks are given back to the file system on a pool
// thread soon after (a disk busy with other writes can take milliseconds a call: not on the thread that removes
// rows). Safe to use from several threads at once; held by a shared pointer, which the giving back holds too.
class ThumbnailStore : public std::enable_shared_from_this<ThumbnailStore>
{
public:
    ThumbnailStore() = default;
    ~ThumbnailStore();
    ThumbnailStore(const ThumbnailStore&) = delete;
    ThumbnailStore& operator=(const ThumbnailStore&) = delete;

    // Where the bytes were put; negative when the store cannot take them (no folder it may use, a full disk): the
    // caller then keeps them itself.
    qint64 Append(const QByteArray& bytes);
    // The bytes an Append put at `offset`; empty when they cannot be read back. The first failure after reads that
    // worked is logged with the system's reason.
    QByteArray Read(qint64 offset, int length) const;
    // The bytes at `offset` are no longer wanted: their space comes back.
    void Release(qint64 offset, int length);
    // Whether blocks are still to be given back to the file system.
    bool GivingBack() const;

    struct Usage
    {
        QString folder; // where the file is; empty while there is none
        qint64 size = 0; // the file's length
        qint64 allocated = 0; // what it takes of its file system
    };
    Usage Measure() const;

private:
    // The file is made at the first Append; -1 until then, or for good once making it failed.
    int descriptor();
    // A place of `length` bytes: the smallest free range that holds it, else at the end.
    qint64 reserveLocked(qint64 length);
    // Whether every byte of the file is free.
    bool emptyLocked() const;
    // Takes [offset, end) out of the free range that holds it.
    void takeFreeLocked(qint64 offset, qint64 end);
    // With `givenBack`, the range's whole blocks have been given back already.
    void releaseLocked(qint64 offset, qint64 length, bool givenBack = false);
    void giveBackLater();
    // Gives back the blocks waiting for it, until none wait.
    void giveBack();

    std::once_flag m_opened;
    int m_fd = -1;
    QString m_folder;
    qint64 m_block = 4096; // the file system's block: only whole ones can be given back
    mutable std::mutex m_mutex;
    qint64 m_end = 0; // past every range reserved
    // The free ranges, start to end, none touching another; and the same by length, then start.
    std::map<qint64, qint64> m_free;
    std::set<std::pair<qint64, qint64>> m_freeByLength;
    // Whole blocks of free ranges not yet given back, start to end; and whether a pool thread is giving them back.
    std::map<qint64, qint64> m_toGiveBack;
    bool m_givingBack = false;
    // Whether the last read failed, so that a failing disk is logged once, not at every row drawn.
    mutable std::atomic<bool> m_failing { false };
};
