#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// The arithmetic of fitting a window into the free area of a screen, as pure functions so it can be checked without
// a display. Sizes are the window's content area (what QWidget calls its size); the room is the screen's free area
// less the frame the window manager puts round the window.
namespace WindowFit {

// What the window's own code asked for.
struct Limits
{
    QSize minimum;
    QSize maximum;
    QSize smallest; // at most `minimum`: how small the window's layout still works, its content shrinking
};

struct Fitted
{
    QSize minimum;
    QSize maximum;
    QSize size;
    bool scrolls = false; // the room is smaller than `smallest`: the content scrolls within the window
};

// Where the window has room, its limits and size are left as they are (a size larger than the room, with a minimum
// that allows it, is brought within the room). Along an axis where the room is smaller than the minimum, the minimum
// and maximum become the room, and the content scrolls where the room is smaller than even `smallest`; the window
// then asks for the thickness of a scroll bar (`bar`) more across the other axis, so that the bar covers nothing.
Fitted Fit(const Limits& wanted, QSize size, QSize room, int bar = 0);

// The room of a window on a screen: the free area less the frame.
QRect Room(const QRect& available, const QMargins& frame);

// How a content of the limits shows in a scroll area of `area`, whose scroll bars are `bar` thick: the content's size
// (at least `minimum`, filling the area where it can) and the bars it needs.
struct Scrolled
{
    QSize content;
    bool vertical = false;
    bool horizontal = false;
};
Scrolled Scroll(QSize area, QSize minimum, QSize maximum, int bar);

// Top left of the frame moved as little as it takes to lie within the area (its top left kept in view when it is the
// larger).
QPoint Within(const QRect& frame, const QRect& area);

// The scroll offset along one axis that shows a control at [start, start + length) in a view `view` long now scrolled
// to `offset`: unchanged where the control shows whole; else moved as little as it takes to show it whole, with
// `margin` round it where that fits; a control longer than the view shows from its start (a check box's box, a
// field's first characters).
int Reveal(int start, int length, int offset, int view, int margin);

} // namespace WindowFit
