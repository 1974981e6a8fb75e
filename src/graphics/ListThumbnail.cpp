#include "graphics/ListThumbnail.h"

#include "graphics/ThumbnailStore.h"

#include <cstring>

namespace {

// Fast compression: a thumbnail is compressed once for every file the intake reads.
constexpr int kCompression = 1;

// The colour's rows as the image holds them (so that every byte comes back), then the mask's, if any.
QByteArray planes(const Picture& picture)
{
    const QImage& colour = picture.Image();
    const int rowBytes = colour.width() * 4;
    const int maskBytes = picture.HasMask() ? picture.Width() : 0;
    QByteArray bytes(qsizetype(rowBytes + maskBytes) * colour.height(), Qt::Uninitialized);
    char* out = bytes.data();
    for (int y = 0; y < colour.height(); ++y, out += rowBytes)
        std::memcpy(out, colour.constScanLine(y), size_t(rowBytes));
    for (int y = 0; y < colour.height() && maskBytes > 0; ++y, out += maskBytes)
        std::memcpy(out, picture.Mask().constScanLine(y), size_t(maskBytes));
    return bytes;
}

} // namespace

std::shared_ptr<const ListThumbnail> ListThumbnail::Keep(
    const Picture& pic2x, const std::shared_ptr<ThumbnailStore>& store)
{
    auto kept = std::make_shared<ListThumbnail>();
    kept->m_size = QSize(pic2x.Width(), pic2x.Height());
    kept->m_hasMask = pic2x.HasMask();
    QByteArray bytes = qCompress(planes(pic2x), kCompression);
    const qint64 offset = store ? store->Append(bytes) : -1;
    if (offset >= 0) {
        kept->m_store = store;
        kept->m_offset = offset;
        kept->m_length = int(bytes.size());
    } else {
        kept->m_bytes = std::move(bytes);
    }
    return kept;
}

PictureVBKRef ListThumbnail::Make() const
{
    const QByteArray raw = qUncompress(m_store ? m_store->Read(m_offset, m_length) : m_bytes);
    const int width = m_size.width(), height = m_size.height();
    const qsizetype rowBytes = qsizetype(width) * 4, maskBytes = m_hasMask ? width : 0;
    if (width <= 0 || height <= 0 || raw.size() != (rowBytes + maskBytes) * height)
        return nullptr;
    QImage colour(width, height, QImage::Format_RGB32);
    const char* in = raw.constData();
    for (int y = 0; y < height; ++y, in += rowBytes)
        std::memcpy(colour.scanLine(y), in, size_t(rowBytes));
    QImage mask;
    if (m_hasMask) {
        mask = QImage(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y, in += maskBytes)
            std::memcpy(mask.scanLine(y), in, size_t(maskBytes));
    }
    return std::make_shared<PictureVBK>(nullptr, Picture::FromImage(std::move(colour), std::move(mask)));
}
