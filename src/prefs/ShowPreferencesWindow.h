#pragma once

// The "Preferences..." command: brings back the open Preferences window as it is, or builds a new one from the
// preferences, on the pane it showed last, and shows it.
namespace PreferencesWindow {

void ShowPreferencesWindow(bool bringToFront);

} // namespace PreferencesWindow
