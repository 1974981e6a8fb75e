#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QObject;
class QWindow;

// The frame a window manager puts round a top-level window, as the window manager tells it (the window's
// _NET_FRAME_EXTENTS on the X server), in the window's device-independent pixels, each side rounded up. It tells a
// window's frame once it has framed it, and again whenever it frames it anew (a resize handle for a window that
// becomes resizable, none once it is not), which the toolkit's frame geometry follows only at the window's next move
// or resize. What it keeps to do so (the connection's atom, the watch of its notices) the application keeps, so a
// later application starts afresh. Main thread.
namespace WindowFrameExtents {

// Nullopt where nobody tells: no X server, a window manager that does not tell, a window not yet created.
std::optional<QMargins> Of(QWindow* window);

// `changed` runs, queued, whenever the window manager tells the window a new frame, as long as `context` lives.
void WhenChanged(QWindow* window, QObject* context, std::function<void()> changed);

} // namespace WindowFrameExtents
