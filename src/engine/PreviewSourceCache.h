#pragma once

#include "platform/FileIdentity.h"
#include "platform/LargeBuffer.h"
#include "platform/Picture.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class FolderItem;

// The decoded source of the image a preview shows, kept between renders so that a settings change renders again
// without reading the file. It holds one source at a time: asking for another file lets the kept one go first.
// The kept entry is used while the file's path, size and modification time are those it was read with (and it is
// the same file: one put in its place with an older time is read again).
//
// Shared by an owner's preview workers, which may overlap (a new render starts while a killed one still runs): when
// a worker asks for the file another worker is reading, it waits for that read instead of reading it again, and
// gives up waiting when it is killed itself. A read goes on while its worker is killed, since the next render of the
// same image wants its picture; it stops part-way once a newer request asks for another file or the owner lets the
// kept source go.
class PreviewSourceCache
{
public:
    struct Source
    {
        PictureRef Image; // never changed by anyone: take a Picture of one's own before working on it
        qint32 SourceType = -1;
    };
    // Reads the file; nullopt when it cannot be read. May throw (out of memory, a kill).
    using Reader = std::function<std::optional<Source>(const QString& path)>;

    // The source of `file`, kept or read now with `read`. Nullopt when the file is missing or cannot be read (a
    // failed read is not kept). Exceptions from `read` pass to the caller and nothing is kept.
    std::optional<Source> Get(const FolderItem& file, const Reader& read);

    // Drops the kept source (a removed row, a closed window).
    void Clear();

    // How many times a file was read through this cache, and how many callers wait for a read now (for tests and
    // benchmarks).
    int Reads() const;
    int Waiting() const;

private:
    struct Key
    {
        QString path;
        FileIdentity file;
        bool operator==(const Key&) const = default;
    };
    static std::optional<Key> KeyOf(const FolderItem& file);
    mutable std::mutex m_mutex;
    std::condition_variable m_readDone;
    std::optional<Key> m_key; // what m_source was read from
    std::optional<Source> m_source;
    std::optional<Key> m_reading; // the file a worker is reading now
    std::optional<Key> m_wanted; // the file of the newest request; none once cleared
    int m_reads = 0;
    int m_waiting = 0;
    // The decoder's buffers of one render are kept for the next (the next photo of a folder is much the same size),
    // which then costs no fresh memory; they go when the cache goes.
    const LargeBuffer::Reuse m_keepBuffers;
};
