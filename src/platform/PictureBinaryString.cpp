/*
 * Writes a picture to PNG bytes in memory and reads image bytes back, answering a failed encoding
 * or decoding with empty bytes or nil.
 */
#include "platform/PictureBinaryString.h"

#include "platform/Exceptions.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace PictureBinaryString {

QByteArray PicturetoBinaryStringMBS(const PictureRef& picture)
{
    if (!picture)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    const bool ok = writer.write(picture->HasMask() ? picture->ToARGB() : picture->Image());
    return ok ? bytes : QByteArray();
}

PictureRef BinaryStringtoPictureMBS(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before any pixels are decoded; an image whose size can't be told this
    // way is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || !Picture::WithinBudget(size.width(), size.height()))
        return nullptr;
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    try {
        return Picture::FromImageWithAlpha(image);
    } catch (const OutOfMemoryException&) {
        // Running out of memory while splitting off the mask counts as an unreadable image.
        return nullptr;
    }
}

} // namespace PictureBinaryString
