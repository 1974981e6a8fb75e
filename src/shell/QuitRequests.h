#pragma once

// Requests to quit that come from outside the program's own commands, each turned into the one quit request that
// runs the application object's quit sequence (preferences and presets written, a run stopped, its partial output
// removed): SIGTERM, SIGHUP and SIGINT; the desktop session's end, which also writes the preferences when the
// session manager asks for the program's data; and the window manager's close of a main window while a sheet or
// question blocks it (the toolkit drops that close, but closing the main window quits). Main thread.
namespace QuitRequests {

// Once, after the application and the application object exist.
void Install();

} // namespace QuitRequests
