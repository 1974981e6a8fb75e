/*
 * Works out limits, size, scroll bars and position from plain numbers, keeping nothing between
 * calls. Fit runs fitAxis down and then across, and goes back when a bar along one axis takes room
 * from the other. Scroll makes the same two-way check for the bars round the content, while Within
 * and Reveal only clamp.
 */
#include "ui/windows/WindowFit.h"

#include <algorithm>

namespace WindowFit {

namespace {

// The toolkit's largest size.
constexpr int kLargest = (1 << 24) - 1;

struct Axis
{
    int minimum;
    int maximum;
    int size;
    bool scrolls;
};

// `extra` is a scroll bar's thickness that the other axis needs; the size grows only as far as the minimum makes it.
Axis fitAxis(int minimum, int maximum, int smallest, int size, int room, int extra)
{
    const auto grown = [extra](int value) { return std::min(value + extra, kLargest); };
    smallest = grown(std::min(smallest, minimum));
    minimum = grown(minimum);
    maximum = grown(std::max(maximum, minimum - extra));
    room = std::max(room, 1);
    // With a minimum of 600 and a smallest of 400, a room of 500 fixes the axis at 500 without
    // scrolling; a room of 300 fixes it at 300 and scrolls.
    if (minimum > room)
        return { room, room, room, smallest > room };
    const int within = size > room ? std::max(minimum, room) : size;
    return { minimum, maximum, std::clamp(within, minimum, std::max(minimum, maximum)), false };
}

int keepWithin(int start, int length, int low, int room)
{
    // The outer max makes `low` win when the length exceeds the room: 1200 long in a room of 1000
    // from 0 gives -200, then 0.
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

Fitted Fit(const Limits& wanted, QSize size, QSize room, int bar)
{
    const auto across = [&](int extra) {
        return fitAxis(
            wanted.minimum.width(), wanted.maximum.width(), wanted.smallest.width(), size.width(), room.width(), extra);
    };
    const auto down = [&](int extra) {
        return fitAxis(wanted.minimum.height(), wanted.maximum.height(), wanted.smallest.height(), size.height(),
            room.height(), extra);
    };
    // A scroll bar along one axis takes room across the other, which may then have to scroll too.
    Axis vertical = down(0);
    Axis horizontal = across(vertical.scrolls ? bar : 0);
    if (horizontal.scrolls) {
        // At a smallest height of 495, a room of 500 and a bar of 15, the height fits alone but
        // needs 510 with the bar, so the width must then be fitted again.
        vertical = down(bar);
        if (vertical.scrolls)
            horizontal = across(bar);
    }
    return { QSize(horizontal.minimum, vertical.minimum), QSize(horizontal.maximum, vertical.maximum),
        QSize(horizontal.size, vertical.size), horizontal.scrolls || vertical.scrolls };
}

QRect Room(const QRect& available, const QMargins& frame)
{
    return available.marginsRemoved(frame);
}

Scrolled Scroll(QSize area, QSize minimum, QSize maximum, int bar)
{
    Scrolled out;
    out.vertical = minimum.height() > area.height();
    out.horizontal = minimum.width() > area.width() - (out.vertical ? bar : 0);
    if (out.horizontal && !out.vertical)
        out.vertical = minimum.height() > area.height() - bar;
    const QSize viewport(area.width() - (out.vertical ? bar : 0), area.height() - (out.horizontal ? bar : 0));
    // expandedTo comes last, so the minimum wins over both the viewport and the maximum.
    out.content = viewport.boundedTo(maximum).expandedTo(minimum);
    return out;
}

QPoint Within(const QRect& frame, const QRect& area)
{
    return { keepWithin(frame.left(), frame.width(), area.left(), area.width()),
        keepWithin(frame.top(), frame.height(), area.top(), area.height()) };
}

int Reveal(int start, int length, int offset, int view, int margin)
{
    const int end = start + length;
    if (start >= offset && end <= offset + view)
        return offset;
    if (length > view)
        return std::max(0, start - std::max(0, std::min(margin, view - 1)));
    // A control of 90 in a view of 100 leaves 5 on either side, so a margin of 10 becomes 5.
    margin = std::max(0, std::min(margin, (view - length) / 2));
    return std::max(0, start < offset ? start - margin : end + margin - view);
}

} // namespace WindowFit
