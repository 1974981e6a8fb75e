/*
 * Draws the alert icon at 16 by 16, handing over a normal and a double-size picture together with
 * the screen's backing scale.
 */
#include "ui/controls/AlertCanvas.h"

#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"

AlertCanvas::AlertCanvas(QWidget* parent)
    : CanvasVBK(parent)
{
    picTypeAlert(); // loaded now, so that painting reads no file
    picTypeAlert2x();
}

void AlertCanvas::onOpen()
{
    resize(16, 16);
}

void AlertCanvas::onPaint(Graphics& g)
{
    const PictureVBK pair(picTypeAlert(), picTypeAlert2x());
    ExtensionGraphics::DrawPictureVBK(g, &pair, 0, 0, BackingScale());
}
