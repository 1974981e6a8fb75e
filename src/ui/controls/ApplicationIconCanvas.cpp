/*
 * Paints a 64 by 64 icon from the program's own pictures and falls back on the window icon that Qt
 * holds for the application. The fallback is built at the first paint that needs it and then kept.
 * With neither at hand no icon is drawn, yet Paint still goes to the owner.
 */
#include "ui/controls/ApplicationIconCanvas.h"

#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"

#include <QApplication>
#include <QIcon>

namespace {

PictureRef desktopIcon(int size)
{
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        return nullptr;
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    return image.isNull() ? nullptr : Picture::FromImageWithAlpha(image);
}

} // namespace

ApplicationIconCanvas::ApplicationIconCanvas(QWidget* parent)
    : CanvasVBK(parent)
{
    picAppIcon(); // loaded now, so that painting reads no file
    picAppIcon2x();
}

void ApplicationIconCanvas::onOpen()
{
    resize(64, 64);
}

PictureVBKRef ApplicationIconCanvas::iconPair()
{
    if (PictureRef own = picAppIcon())
        return std::make_shared<PictureVBK>(std::move(own), picAppIcon2x());
    if (!m_desktopIcon) {
        PictureRef icon64 = desktopIcon(64);
        if (!icon64)
            return nullptr;
        // The 128 pixel image may be null, but without the 64 pixel one nothing is stored and the
        // next paint asks again.
        m_desktopIcon = std::make_shared<PictureVBK>(std::move(icon64), desktopIcon(128));
    }
    return m_desktopIcon;
}

void ApplicationIconCanvas::onPaint(Graphics& g)
{
    if (const PictureVBKRef pair = iconPair())
        ExtensionGraphics::DrawPictureVBK(g, pair.get(), 0, 0, BackingScale());
    emit Paint(g);
}
