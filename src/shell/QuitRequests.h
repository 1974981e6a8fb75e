#pragma once

// Requests to quit that the toolkit alone would not turn into the one quit request that runs the application
// object's quit sequence (preferences and presets written, a run stopped, its partial output removed): SIGTERM,
// SIGHUP and SIGINT, unless the program was started with them ignored; the desktop session's end, which also writes
// the preferences when the session manager asks for the program's data; the window manager's close of a main window
// while a sheet or question blocks it (the toolkit drops that close, but closing the main window quits); and the
// Quit command's keys wherever the focus is (QuitKeys). Main thread.
namespace QuitRequests {

// Once, after the application, the application object and the menu bar exist.
void Install();

} // namespace QuitRequests
