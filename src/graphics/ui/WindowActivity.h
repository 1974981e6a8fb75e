#pragma once

#include <functional>

class QWidget;

// Whether the window that holds a control is the active window, which decides the drawn controls' active or
// inactive look. Tests may put in an answer of their own (an offscreen window is never really active).
namespace WindowActivity {

bool IsActive(const QWidget* control);
// Replaces the answer for every control; an empty function restores the window system's.
void SetSource(std::function<bool(const QWidget*)> source);

} // namespace WindowActivity
