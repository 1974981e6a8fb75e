/*
 * Looks pairs up by thumbnail address; a hit moves to the front of the list, a miss is made and
 * put there, and the back is dropped past the capacity.
 */
#include "graphics/ThumbnailCache.h"

PictureVBKRef ThumbnailCache::Get(const ListThumbnailRef& thumbnail)
{
    if (!thumbnail)
        return nullptr;
    if (const auto found = m_entries.find(thumbnail.get()); found != m_entries.end()) {
        if (found->second->thumbnail.lock() == thumbnail) {
            // Splicing keeps the iterator valid, so the map entry needs no update.
            m_order.splice(m_order.begin(), m_order, found->second);
            return found->second->pair;
        }
        m_order.erase(found->second);
        m_entries.erase(found);
    }
    PictureVBKRef pair = thumbnail->Make();
    if (!pair)
        return nullptr;
    m_order.push_front(Entry { thumbnail, thumbnail.get(), pair });
    m_entries[thumbnail.get()] = m_order.begin();
    while (m_order.size() > m_capacity) {
        m_entries.erase(m_order.back().key);
        m_order.pop_back();
    }
    return pair;
}

void ThumbnailCache::Clear()
{
    m_entries.clear();
    m_order.clear();
}
