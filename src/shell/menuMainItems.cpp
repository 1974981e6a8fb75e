/*
 * Gives menu items that are otherwise found by string an accessor each, so a mistyped accessor
 * fails to compile. Nothing is cached: each call asks the current menuMain, so answers follow
 * removed items and a ScopedMenus. The first call may build the menus.
 */
#include "shell/menuMainItems.h"

#include "shell/menuMain.h"

namespace {
// The string must match a name given to addItem, capitals aside; a wrong one still compiles and
// yields nullptr.
QAction* item(const char* name)
{
    return menuMain::Instance().Item(QLatin1String(name));
}
} // namespace

QAction* OfficialEndHelpDivider()
{
    return item("OfficialEndHelpDivider");
}

QAction* HelpCheckforUpdates()
{
    return item("HelpCheckforUpdates");
}

QAction* HelpAbout()
{
    return item("HelpAbout");
}

QAction* HelpReportaBug()
{
    return item("HelpReportaBug");
}

QAction* HelpReleaseNotes()
{
    return item("HelpReleaseNotes");
}

QAction* OfficialHelpDivider()
{
    return item("OfficialHelpDivider");
}

QAction* HelpHelp()
{
    return item("HelpHelp");
}

QAction* WindowBringAlltoFront()
{
    return item("WindowBringAlltoFront");
}

QAction* WindowTarnwick()
{
    return item("WindowTarnwick");
}

QAction* WindowZoom()
{
    return item("WindowZoom");
}

QAction* WindowMinimize()
{
    return item("WindowMinimize");
}

QAction* ViewHideShowToolbar()
{
    return item("ViewHideShowToolbar");
}

QAction* ViewCustomizeToolbar()
{
    return item("ViewCustomizeToolbar");
}

QAction* EditPreferences()
{
    return item("EditPreferences");
}

QAction* SpeechStopSpeaking()
{
    return item("SpeechStopSpeaking");
}

QAction* SpeechStartSpeaking()
{
    return item("SpeechStartSpeaking");
}

QAction* EditSelectAll()
{
    return item("EditSelectAll");
}

QAction* EditUndo()
{
    return item("EditUndo");
}

QAction* FileClose()
{
    return item("FileClose");
}

// Uses the index map, since members added at run time are not registered by name.
QAction* WindowArray(int index)
{
    return menuMain::Instance().WindowArray(index);
}

// Returns the menu itself, where item() would give its title action.
QMenu* PresetsMenu()
{
    return menuMain::Instance().Menu(QStringLiteral("PresetsMenu"));
}
