#pragma once

#include "graphics/PictureVBK.h"

#include <QByteArray>
#include <QSize>

#include <memory>

class ThumbnailStore;

// A list row's thumbnail as it is kept while the row is listed: its 2x member only, compressed without loss (each
// plane as residuals of a prediction, then deflated), in the list's ThumbnailStore (or in memory when there is none
// or it cannot take it), whose space it gives back when it goes. The pair that is drawn is made again from it
// whenever it is needed; it is the pair the 2x member made directly would be, pixel for pixel.
class ListThumbnail
{
public:
    ListThumbnail() = default;
    ~ListThumbnail();
    ListThumbnail(const ListThumbnail&) = delete;
    ListThumbnail& operator=(const ListThumbnail&) = delete;

    // The thumbnail of `pic2x`, kept in `store` when one is given.
    static std::shared_ptr<const ListThumbnail> Keep(
        const Picture& pic2x, const std::shared_ptr<ThumbnailStore>& store);

    // The pair to draw (PictureVBK of the 2x member); nil when the kept bytes cannot be read back (the store logs why).
    PictureVBKRef Make() const;
    // The 2x member's size.
    QSize Size2x() const { return m_size; }
    // The compressed bytes' length, wherever they are kept; and what memory holds for them (none while the store
    // has them).
    qsizetype CompressedSize() const { return m_store ? m_length : m_bytes.size(); }
    qsizetype HeldInMemory() const { return m_bytes.capacity(); }

private:
    QSize m_size;
    bool m_hasMask = false;
    std::shared_ptr<ThumbnailStore> m_store;
    qint64 m_offset = -1;
    int m_length = 0;
    // The compressed bytes when no store holds them.
    QByteArray m_bytes;
};

using ListThumbnailRef = std::shared_ptr<const ListThumbnail>;
