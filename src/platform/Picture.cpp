/*
 * Builds pictures and guards what they hold: a colour image in RGB32 and, when there is one, a
 * Grayscale8 mask of the same size. requireImage turns a null QImage, which is how Qt reports a
 * failed allocation or conversion, into an OutOfMemoryException. SetMask, MaskCreate and
 * FromImageWithAlpha bring transparency in; ToARGB gives it out again as alpha, and ToScreenImage
 * builds on that.
 */
#include "platform/Picture.h"

#include "platform/Exceptions.h"

namespace {

void requireImage(const QImage& image)
{
    if (image.isNull())
        throw OutOfMemoryException("Could not allocate the picture");
}

} // namespace

bool Picture::WithinBudget(qint64 width, qint64 height)
{
    // The sides are tested before the product, which then stays below 2^32 and can't overflow a
    // qint64. 20,000 x 12,500 just fits; 65,535 x 65,535 passes the side test and fails on its
    // pixels.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

void Picture::CheckBudget(qint64 width, qint64 height)
{
    if (!WithinBudget(width, height))
        throw OutOfMemoryException(QStringLiteral("Picture of %1 x %2 pixels is too large").arg(width).arg(height));
}

PictureRef Picture::New(int width, int height)
{
    CheckBudget(width, height);
    auto pic = std::make_shared<Picture>();
    pic->m_image = QImage(width, height, QImage::Format_RGB32);
    requireImage(pic->m_image);
    pic->m_image.fill(0xFFFFFFFFu);
    return pic;
}

PictureRef Picture::FromImage(QImage image, QImage mask)
{
    requireImage(image);
    CheckBudget(image.width(), image.height());
    auto pic = std::make_shared<Picture>();
    pic->m_image
        = image.format() == QImage::Format_RGB32 ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
    requireImage(pic->m_image);
    // Set after the colour, since SetMask compares sizes with m_image.
    if (!mask.isNull())
        pic->SetMask(std::move(mask));
    return pic;
}

PictureRef Picture::FromImageWithAlpha(const QImage& image)
{
    requireImage(image);
    if (!image.hasAlphaChannel())
        return FromImage(image);
    // Plain ARGB32 gives straight alpha in the top byte, whatever format the source had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    requireImage(argb);
    QImage mask(argb.size(), QImage::Format_Grayscale8);
    requireImage(mask);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = uchar(255 - qAlpha(src[x]));
    }
    return FromImage(argb.convertToFormat(QImage::Format_RGB32), std::move(mask));
}

QImage& Picture::MaskCreate()
{
    // A new mask is all 0, so asking for it doesn't change how the picture looks.
    if (m_mask.isNull()) {
        m_mask = QImage(m_image.size(), QImage::Format_Grayscale8);
        requireImage(m_mask);
        m_mask.fill(0);
    }
    return m_mask;
}

void Picture::SetMask(QImage mask)
{
    if (mask.isNull()) {
        m_mask = QImage();
        return;
    }
    // Loops such as the one in ToARGB walk both images with one width and height; a smaller mask
    // would be read past its end.
    if (mask.size() != m_image.size())
        throw RuntimeException("Mask size differs from the picture size");
    m_mask = mask.format() == QImage::Format_Grayscale8 ? std::move(mask)
                                                        : mask.convertToFormat(QImage::Format_Grayscale8);
    requireImage(m_mask);
}

PictureRef Picture::Clone() const
{
    auto pic = std::make_shared<Picture>();
    // copy() duplicates the pixels at once; plain assignment would share them until a write.
    pic->m_image = m_image.copy();
    requireImage(pic->m_image);
    if (!m_mask.isNull()) {
        pic->m_mask = m_mask.copy();
        requireImage(pic->m_mask);
    }
    return pic;
}

QImage Picture::ToScreenImage() const
{
    if (m_mask.isNull())
        return m_image;
    QImage out = ToARGB().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    requireImage(out);
    return out;
}

QImage Picture::ToARGB() const
{
    QImage out = m_image.convertToFormat(QImage::Format_ARGB32);
    requireImage(out);
    if (m_mask.isNull())
        return out;
    // A mask value of 64 becomes alpha 191; the colour bytes stay as they are, not premultiplied.
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* m = m_mask.constScanLine(y);
        for (int x = 0; x < out.width(); ++x)
            px[x] = (px[x] & 0x00FFFFFFu) | (quint32(255 - m[x]) << 24);
    }
    return out;
}

Picture& Checked(const PictureRef& picture)
{
    if (!picture)
        throw NilObjectException();
    return *picture;
}
