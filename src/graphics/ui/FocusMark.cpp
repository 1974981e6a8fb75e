/*
 * Strokes a rounded ring in the palette's highlight colour.
 */
#include "graphics/ui/FocusMark.h"

#include <QPainter>
#include <QWidget>

namespace FocusMark {

void Draw(QPainter& painter, const QRect& area, const QWidget& control)
{
    painter.resetTransform();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(control.palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by 1, the 2-wide pen covers 0 to 2 from each edge, so nothing spills outside the area.
    painter.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), 3, 3);
}

} // namespace FocusMark
