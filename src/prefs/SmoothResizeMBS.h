#pragma once

#include "platform/Seam.h"

#include <functional>
#include <optional>

class QWidget;

// The animated resize of a window whose size is fixed for the user: the window's fixed size moves to the target
// over a short time, keeping its top-left corner, and `done` runs once the target is reached. A duration of 0
// resizes at once and runs `done` before returning. A window that goes away mid-way ends the animation; `done`
// is then not run.
void SmoothResizeMBS(QWidget* window, int width, int height, std::function<void()> done = {});

// Puts another length of the animation than its 150 milliseconds in for the life of this object (tests: 0).
class ScopedResizeDuration : Seam<std::optional<int>>::Scoped
{
public:
    explicit ScopedResizeDuration(int milliseconds);
};
