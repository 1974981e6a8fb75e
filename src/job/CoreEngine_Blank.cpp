// The placeholder tile of the list's rows.
#include "job/CoreEngine.h"

#include "graphics/PictureVBK.h"

#include <QPainter>

#include <cmath>

namespace CoreEngine {

std::shared_ptr<PictureVBK> GetBlankImage(int width, int height)
{
    const int border = int(std::ceil(width / 32.0));
    return std::make_shared<PictureVBK>(
        GetBlankImage(width, height, 1, border), GetBlankImage(width, height, 2, 2 * border));
}

PictureRef GetBlankImage(int width, int height, int scale, int border)
{
    const int arc = width / 2;
    const int w = width * scale;
    const int h = height * scale;
    PictureRef picture = Picture::New(w, h);

    // The mask levels are those left by translucent black over white: 0x44 in the ring, 0xCC inside it, white
    // (clear) outside the rounded shape. Painted as opaque greys so that the levels come out exact.
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::white);
    const QRectF outer(0, 0, w, h);
    const QRectF inner(border, border, w - 2 * border, h - 2 * border);
    const double radius = arc / 2.0;
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x44, 0x44, 0x44));
        p.drawRoundedRect(outer, radius, radius);
        p.setBrush(QColor(0xCC, 0xCC, 0xCC));
        p.drawRoundedRect(inner, radius, radius);
    }
    {
        QPainter p(&picture->Image());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xCC, 0xCC, 0xCC));
        p.drawRoundedRect(outer, radius, radius);
    }
    picture->SetMask(mask.convertToFormat(QImage::Format_Grayscale8));
    return picture;
}

} // namespace CoreEngine
