#pragma once

#include "platform/Seam.h"

#include <functional>

// Whether buttons take the keyboard focus: true while the desktop gives full keyboard access to all controls. The
// drawn buttons ask when they open. The program's wiring puts in its own answer; tests put in theirs.
namespace KeyboardAccess {

bool ButtonsAcceptFocus();

using Source = std::function<bool()>;

} // namespace KeyboardAccess

// Puts an answer in for the life of this object; without one, the desktop's (Tab reaches every control) holds.
class ScopedKeyboardAccess : Seam<KeyboardAccess::Source>::Scoped
{
public:
    explicit ScopedKeyboardAccess(KeyboardAccess::Source source);
};
