#pragma once

#include <functional>

// Whether buttons take the keyboard focus: true while the desktop gives full keyboard access to all controls. The
// drawn buttons ask when they open. The shell may put in the program's own answer; tests put in theirs.
namespace KeyboardAccess {

bool ButtonsAcceptFocus();
// Replaces the answer; returns the previous one. An empty function restores the desktop's (Tab reaches every
// control).
std::function<bool()> SetSource(std::function<bool()> source);

} // namespace KeyboardAccess
