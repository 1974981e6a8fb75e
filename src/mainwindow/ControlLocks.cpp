#include "mainwindow/ControlLocks.h"

#include <QEvent>
#include <QWidget>

void ControlLocks::AddContainer(QWidget* container, QPoint windowOrigin, QSize designSize)
{
    m_containers.insert(container, Container { windowOrigin, designSize });
    container->installEventFilter(this);
}

void ControlLocks::Place(QWidget* control, const QRect& windowRect, int locks)
{
    QWidget* container = control->parentWidget();
    const auto found = m_containers.constFind(container);
    Q_ASSERT(found != m_containers.constEnd());
    const QRect local = windowRect.translated(-found->origin);
    m_placed.append({ control, Placed { container, local, locks } });
    control->setGeometry(local);
}

QRect ControlLocks::Follow(const QRect& designRect, int locks, int dx, int dy)
{
    QRect r = designRect;
    if ((locks & L) && (locks & R))
        r.setWidth(r.width() + dx);
    else if (locks & R)
        r.translate(dx, 0);
    if ((locks & T) && (locks & B))
        r.setHeight(r.height() + dy);
    else if (locks & B)
        r.translate(0, dy);
    return r;
}

bool ControlLocks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        follow(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void ControlLocks::follow(QWidget* container)
{
    const auto found = m_containers.constFind(container);
    if (found == m_containers.constEnd())
        return;
    const QSize grown = container->size() - found->designSize;
    for (const auto& [control, placed] : std::as_const(m_placed))
        if (placed.container == container)
            control->setGeometry(Follow(placed.designRect, placed.locks, grown.width(), grown.height()));
}
