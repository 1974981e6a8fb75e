#include "ui/windows/WindowVBK.h"

namespace {

// What Tab may stop on in the window: as the toolkit decides, and inside the window's area.
bool takesTab(const QWidget* window, const QWidget* control)
{
    return control != window && control->window() == window && control->isVisibleTo(window) && control->isEnabled()
        && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control->focusProxy()
        && QRect(control->mapTo(window, QPoint(0, 0)), control->size()).intersects(window->rect());
}

} // namespace

bool WindowVBK::focusNextPrevChild(bool next)
{
    QWidget* from = focusWidget() ? focusWidget() : this;
    for (QWidget* control = next ? from->nextInFocusChain() : from->previousInFocusChain(); control != from;
         control = next ? control->nextInFocusChain() : control->previousInFocusChain()) {
        if (takesTab(this, control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void WindowVBK::focusFirstControl()
{
    for (QWidget* control = nextInFocusChain(); control != this; control = control->nextInFocusChain()) {
        if (takesTab(this, control)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
