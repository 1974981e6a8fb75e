#pragma once

#include "platform/Seam.h"

#include <functional>

// The system alert sound. Code below the widget layer beeps through here; the program's wiring puts in the real beep
// (QApplication::beep) and tests a counter. Without a handler a beep does nothing.
namespace SystemBeep {

void Beep();

using Handler = std::function<void()>;

} // namespace SystemBeep

// Puts a beep in for the life of this object.
class ScopedBeep : Seam<SystemBeep::Handler>::Scoped
{
public:
    explicit ScopedBeep(SystemBeep::Handler handler);
};
