#pragma once

#include "ui/controls/animation/AKRect.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class AKMoveTask;
class AKTask;
class AKTimer;
class QWidget;

// The animation kit's scheduler and bounds helpers. Everything runs on the main thread: one 10 ms timer serves
// every pending task and exists only while there are tasks. Each task draws at most FPS frames a second. Tasks on
// one item play one after another; tasks on different items play side by side.
namespace AKCore {

// The most frames a second one task draws; read on every tick.
inline int FPS = 32;

// The least time between two frames of one task, in microseconds.
double FramePeriod();

// Creates and starts the frame timer unless there is one.
void Start();
// Stops and releases the frame timer; pending tasks stay in the list, frozen. Nothing to stop does nothing.
void Stop();
// Schedules task: behind the chain of the first pending task on the same item, else at the end of the list. A null
// task raises NilObjectException.
void Run(const std::shared_ptr<AKTask>& task);
// A move task for window to its current bounds, not run.
std::shared_ptr<AKMoveTask> NewMoveTask(QWidget* window);
// Moves and resizes window to rect in duration seconds along the curve easing.
void Animate(QWidget* window, const AKRect& rect, double duration, qint32 easing);

// What the timer does on every tick: a frame pass in list order, then a completion pass from the end (final frame,
// removal, follow-up run, callback), then Stop when no task is left. An exception skips the rest of the tick and
// goes to the application's unhandled-exception path. Tests call it by hand.
void Tick();

const std::vector<std::shared_ptr<AKTask>>& Tasks();
AKTimer* AnimTimer();

// A widget's Left, Top, Width and Height: in its parent for a control, the client area for a window.
AKRect AKBounds(const QWidget* item);
// Sets Width, then Height, then Top, then Left.
void AKBounds(QWidget* item, const AKRect& rect);
// Note the order: top, left, height, width.
AKRect CreateRect(qint32 top, qint32 left, qint32 height, qint32 width);

} // namespace AKCore
