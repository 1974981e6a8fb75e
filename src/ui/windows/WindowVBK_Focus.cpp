#include "ui/windows/WindowVBK.h"

#include "ui/windows/WindowScreenFit.h"

namespace {

// What Tab may stop on in the window: as the toolkit decides, and inside the window's area (scrolled, inside the
// whole of the scrolled content, where scrolling brings it into view). Of a window shown inside another, whose
// controls are the other's too, only those inside it.
bool takesTab(const QWidget* window, const QWidget* content, const QWidget* control)
{
    const QWidget* area = content && content->isAncestorOf(control) ? content : window;
    return window->isAncestorOf(control) && control->isVisibleTo(window) && control->isEnabled()
        && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control->focusProxy()
        && QRect(control->mapTo(area, QPoint(0, 0)), control->size()).intersects(area->rect());
}

} // namespace

bool WindowVBK::focusNextPrevChild(bool next)
{
    QWidget* from = focusWidget() ? focusWidget() : this;
    for (QWidget* control = next ? from->nextInFocusChain() : from->previousInFocusChain(); control != from;
         control = next ? control->nextInFocusChain() : control->previousInFocusChain()) {
        if (takesTab(this, m_fit->Content(), control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Tab comes round to the one control that takes it (the General pane of Preferences): the focus stays, and is
    // marked as after any other Tab, as the toolkit's own Tab does (by the top-level window, which the style asks).
    if (from != this && takesTab(this, m_fit->Content(), from)) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        from->update();
        return true;
    }
    return false;
}

void WindowVBK::focusFirstControl()
{
    for (QWidget* control = nextInFocusChain(); control != this; control = control->nextInFocusChain()) {
        if (takesTab(this, m_fit->Content(), control)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
