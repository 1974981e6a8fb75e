#pragma once

#include <functional>

class QWidget;

// The one place where a window is waited on: a sheet shown with ShowModalWithin and a window shown with ShowModal
// return only when the window has closed. The default runner spins a local event loop until the window is hidden
// (not merely minimised) or destroyed; tests install a runner that answers at once, so no test ever blocks. Main
// thread.
namespace ModalSession {

enum class Kind { Sheet, Application };

// Called with a window that is already shown; returns when the session is over.
using Runner = std::function<void(QWidget* window, Kind kind)>;

void Run(QWidget* window, Kind kind);
// Replaces the runner; returns the previous one. An empty function restores the event-loop runner.
Runner SetRunner(Runner runner);

// The default: a local event loop until the window is hidden or destroyed; a minimised window keeps its session.
void RunEventLoop(QWidget* window);

} // namespace ModalSession
