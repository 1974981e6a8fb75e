#pragma once

#include <QKeySequence>

#include <functional>

// The Quit command's keys wherever the keyboard focus is. The menu bar's shortcut serves the main window and the
// windows beside it; the keys are taken here where the toolkit would let them go: in a window of its own that no
// shortcut serves (a question, a panel, a message box, the setup assistant), and in a window a modal window shuts
// out (the main window under its progress sheet, clicked by the person), whose keys the toolkit drops unseen.
// Main thread.
namespace QuitKeys {

// Once, after the application exists; `quit` runs the Quit command. It is called from the event loop, never inside
// the handling of the key, so that the quit sequence may wait on the event loop.
void Install(const QKeySequence& keys, std::function<void()> quit);

} // namespace QuitKeys
