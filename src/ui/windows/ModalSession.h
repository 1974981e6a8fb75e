#pragma once

#include "platform/Seam.h"

#include <functional>

class QWidget;

// The one place where a window is waited on: a sheet shown with ShowModalWithin and a window shown with ShowModal
// return only when the window has closed. The default runner spins a local event loop until the window is hidden
// (not merely minimised) or destroyed; tests put in a runner that answers at once, so no test ever blocks. Main
// thread.
namespace ModalSession {

enum class Kind { Sheet, Application };

// Called with a window that is already shown; returns when the session is over.
using Runner = std::function<void(QWidget* window, Kind kind)>;

void Run(QWidget* window, Kind kind);
// Puts a runner in for the life of this object; an empty one is the event loop.
class ScopedRunner : Seam<Runner>::Scoped
{
public:
    explicit ScopedRunner(Runner runner);
};

// The default: a local event loop until the window is hidden or destroyed; a minimised window keeps its session.
void RunEventLoop(QWidget* window);

} // namespace ModalSession
