#pragma once

#include "platform/Seam.h"

#include <functional>

class QWidget;

// Whether the window that holds a control is the active window, which decides the drawn controls' active or
// inactive look. Tests may put in an answer of their own (an offscreen window is never really active).
namespace WindowActivity {

bool IsActive(const QWidget* control);

using Source = std::function<bool(const QWidget*)>;

} // namespace WindowActivity

// Puts an answer for every control in place of the window system's for the life of this object.
class ScopedWindowActivity : Seam<WindowActivity::Source>::Scoped
{
public:
    explicit ScopedWindowActivity(WindowActivity::Source source);
};
