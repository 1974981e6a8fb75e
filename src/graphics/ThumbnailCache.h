#pragma once

#include "graphics/ListThumbnail.h"

#include <list>
#include <memory>
#include <unordered_map>

// The pairs a list made of its rows' kept thumbnails for drawing, the most recently drawn ones only: a screenful or
// two of rows, whatever the length of the list.
class ThumbnailCache
{
public:
    explicit ThumbnailCache(size_t capacity = kDefaultCapacity)
        : m_capacity(capacity)
    {
    }

    // The pair of the thumbnail, made now when it is not held; nil when it cannot be made.
    PictureVBKRef Get(const ListThumbnailRef& thumbnail);
    void Clear();
    size_t Size() const { return m_order.size(); }

    // Rows of the tallest screens, twice over.
    static constexpr size_t kDefaultCapacity = 256;

private:
    struct Entry
    {
        // Not held: a removed row's thumbnail goes (and gives its space back) while its pair is still here. An
        // entry whose thumbnail has gone names no other made at the same address.
        std::weak_ptr<const ListThumbnail> thumbnail;
        const ListThumbnail* key;
        PictureVBKRef pair;
    };
    size_t m_capacity;
    std::list<Entry> m_order; // most recently drawn first
    std::unordered_map<const ListThumbnail*, std::list<Entry>::iterator> m_entries;
};
