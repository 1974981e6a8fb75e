#pragma once

#include <QString>

// The application's commands in the menu bar (those that need no window) and its part of the menu-enable pass.
namespace ApplicationMenuHandlers {

// Binds every application command to its item name on the shared menu bar; once, at early start-up.
void ApplicationAddMenuHandlers();

// The application's part of the enable pass: the main-window and Preferences items, the Window menu's entries
// (rebuilt when `rebuild`), the Help items and the Presets menu (rebuilt when `rebuild`).
void Event_EnableMenuItems(bool rebuild);

bool EditPreferences_Action();
bool EditSpecialCharactersCarbon_Action();
bool HelpAbout_Action();
bool HelpCheckforUpdates_Action();
bool HelpHelp_Action();
// Brings the window of the chosen Window-menu entry forward; true also when that window has gone.
bool WindowArray_Action(int index);
bool WindowBringAlltoFront_Action();
bool WindowTarnwick_Action();
bool HelpReleaseNotes_Action();
bool HelpReportaBug_Action();
bool HelpVisitWebsite_Action();
bool HelpFreeStuff_Action();
bool HelpFacebook_Action();
bool HelpTwitter_Action();

// The web pages of the Help menu.
namespace Pages {
QString Support();
QString Home();
QString FreeFonts();
QString Facebook();
QString Twitter();
} // namespace Pages

} // namespace ApplicationMenuHandlers
