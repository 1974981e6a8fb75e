#include "ui/windows/WindowVBK.h"

#include "ui/windows/WindowScreenFit.h"

#include <QEvent>
#include <QLayout>

void WindowVBK::SetMenuBarVBK(QWidget* bar)
{
    replaceBar(m_menuBar, bar);
}

void WindowVBK::SetToolbarBarVBK(QWidget* bar)
{
    replaceBar(m_toolbarBar, bar);
}

void WindowVBK::replaceBar(QPointer<QWidget>& slot, QWidget* bar)
{
    if (slot == bar)
        return;
    delete slot.data();
    slot = bar;
    if (bar) {
        bar->setParent(this);
        bar->installEventFilter(this);
        bar->show();
    }
    layoutBars();
}

bool WindowVBK::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menuBar || watched == m_toolbarBar) {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::LayoutRequest)
            layoutBars();
    }
    return QWidget::eventFilter(watched, event);
}

// The content is laid out in its own coordinates from the top of the window's content area, as if there were no
// bars: so the controls (or the window's layout) move by the change in the bars' height, and the window's height
// changes with it. Scrolled, the controls lie in the scroll area, which the fit places below the bars.
void WindowVBK::layoutBars()
{
    int top = 0;
    for (QWidget* bar : { m_menuBar.data(), m_toolbarBar.data() }) {
        if (!bar || bar->isHidden())
            continue;
        const int barHeight = bar->sizeHint().height();
        bar->setGeometry(0, top, width(), barHeight);
        bar->raise();
        top += barHeight;
    }
    const int delta = top - m_barsHeight;
    if (delta == 0) {
        m_fit->Layout();
        return;
    }
    m_barsHeight = top;
    // Taken before the limits move: raising the minimum height may already grow the window.
    const int newHeight = height() + delta;
    if (m_fit->Scrolls()) {
        // The controls keep their places in the scrolled content.
    } else if (QLayout* content = layout()) {
        QMargins margins = content->contentsMargins();
        margins.setTop(margins.top() + delta);
        content->setContentsMargins(margins);
    } else {
        for (QObject* child : children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isWindow() && control != m_menuBar && control != m_toolbarBar)
                control->move(control->x(), control->y() + delta);
        }
    }
    if (!m_fit->BarsChanged(delta)) {
        if (minimumHeight() > 0)
            setMinimumHeight(std::max(0, minimumHeight() + delta));
        if (maximumHeight() < QWIDGETSIZE_MAX)
            setMaximumHeight(std::max(0, maximumHeight() + delta));
        resize(width(), newHeight);
    }
    m_fit->Layout();
}
