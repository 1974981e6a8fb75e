#include "ui/controls/animation/AKCore.h"

#include "platform/Exceptions.h"

#include <QWidget>

namespace AKCore {

namespace {

void requireItem(const QWidget* item)
{
    if (!item)
        throw NilObjectException();
}

} // namespace

AKRect AKBounds(const QWidget* item)
{
    requireItem(item);
    // geometry() is the client area for a window and the frame in its parent for a control.
    const QRect r = item->geometry();
    return { r.x(), r.y(), r.width(), r.height() };
}

void AKBounds(QWidget* item, const AKRect& rect)
{
    requireItem(item);
    // One property at a time, in the kit's order, so that the item sees the same moves and resizes.
    QRect r = item->geometry();
    r.setWidth(rect.Width);
    item->setGeometry(r);
    r.setHeight(rect.Height);
    item->setGeometry(r);
    r.moveTop(rect.Top);
    item->setGeometry(r);
    r.moveLeft(rect.Left);
    item->setGeometry(r);
}

AKRect CreateRect(qint32 top, qint32 left, qint32 height, qint32 width)
{
    return { left, top, width, height };
}

} // namespace AKCore
