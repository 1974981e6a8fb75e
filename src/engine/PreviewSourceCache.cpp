#include "engine/PreviewSourceCache.h"

#include "foundation/ThreadVBK.h"
#include "platform/FolderItem.h"
#include "platform/Interruption.h"

std::optional<PreviewSourceCache::Key> PreviewSourceCache::KeyOf(const FolderItem& file)
{
    const QString path = file.NativePath();
    const std::optional<FileIdentity> identity = FileIdentity::Of(path);
    if (!identity)
        return std::nullopt;
    return Key { path, *identity };
}

std::optional<PreviewSourceCache::Source> PreviewSourceCache::Get(const FolderItem& file, const Reader& read)
{
    const std::optional<Key> key = KeyOf(file);
    if (!key)
        return std::nullopt;

    // A waiter's kill wakes it.
    const Interruption::OnRequest wake([this] {
        std::lock_guard guard(m_mutex);
        m_readDone.notify_all();
    });
    std::unique_lock lock(m_mutex);
    m_wanted = key;
    for (;;) {
        if (m_source && m_key == key)
            return m_source;
        if (m_reading != key)
            break;
        // Another worker reads this very file: its picture will do. A killed waiter leaves at once.
        ++m_waiting;
        m_readDone.wait(lock, [&] { return m_reading != key || Interruption::Requested(); });
        --m_waiting;
        lock.unlock();
        ThreadVBK::CheckPointCurrent();
        lock.lock();
    }
    // The kept source goes before the next is read, so that two full pictures never sit here together.
    m_key.reset();
    m_source.reset();
    m_reading = key;
    ++m_reads;
    lock.unlock();

    std::optional<Source> source;
    try {
        const Interruption::Scope stillWanted([this, wanted = *key] {
            std::lock_guard guard(m_mutex);
            return m_wanted != wanted;
        });
        source = read(key->path);
    } catch (...) {
        lock.lock();
        if (m_reading == key)
            m_reading.reset();
        m_readDone.notify_all();
        throw;
    }
    lock.lock();
    // Kept only while no read of another file has started since: the newest request owns the cache.
    if (m_reading == key) {
        m_reading.reset();
        if (source && source->Image) {
            m_key = key;
            m_source = source;
        }
    }
    m_readDone.notify_all();
    return source && source->Image ? source : std::nullopt;
}

void PreviewSourceCache::Clear()
{
    std::lock_guard lock(m_mutex);
    m_key.reset();
    m_source.reset();
    m_wanted.reset();
}

int PreviewSourceCache::Reads() const
{
    std::lock_guard lock(m_mutex);
    return m_reads;
}

int PreviewSourceCache::Waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}
