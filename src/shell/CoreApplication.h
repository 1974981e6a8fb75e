#pragma once

#include <QList>
#include <QPointer>

class QAction;

// The application's services that do not belong to one window. Main thread only.
namespace CoreApplication {

// The window entries that the last Window-menu rebuild added, in order.
extern QList<QPointer<QAction>> xWindowMenuItems;
// The template entry of the Window menu has been hidden.
extern bool WindowMenuSetup;

// Enables the Help items: Check for Updates (when the bar still has it), About, Help, Release Notes, Report a Bug.
void EnableGlobalMenuItems();
// Rebuilds the window entries at the end of the Window menu: the visible document windows that ask to be listed,
// front to back, the front one checked unless minimised; enables "Bring All to Front" when one is not minimised.
void CreateWindowMenuEnable();
// Brings every window of the application in front of other applications' windows.
void BringAllWindowsToFront();

// Brings the open About window forward, or opens one.
void ShowAboutWindow(bool bringToFront);
// The single Preferences window (built by the Preferences window's own code through the shell's entry point).
void ShowPreferencesWindow(bool bringToFront);
// Opens the release notes shipped in the application's resources, or says they are missing.
void ShowReleaseNotes();
// The rating prompt of start-up: nothing to ask.
inline void AskToRate()
{
}
// Whether drawn buttons take keyboard focus: with full keyboard access ("AppleKeyboardUIMode" 3), or when the
// setting is absent, as on this desktop.
bool ButtonsAcceptFocus();

} // namespace CoreApplication
