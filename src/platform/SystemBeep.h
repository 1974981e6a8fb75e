#pragma once

#include <functional>

// The system alert sound. Code below the widget layer beeps through here; the application installs the real beep
// (QApplication::beep) at start-up and tests install a counter. Without a handler a beep does nothing.
namespace SystemBeep {

void Beep();

// Replaces the handler; returns the previous one.
using Handler = std::function<void()>;
Handler SetHandler(Handler handler);

} // namespace SystemBeep
