/*
 * Keeps to one Preferences window: a registered one that is not closed for good is shown again as
 * it stands, and only when none is found is a new one built, filled from the preferences and
 * shown.
 */
#include "prefs/ShowPreferencesWindow.h"

#include "prefs/ccDebugSettings.h"
#include "prefs/ccSoftwareUpdate.h"
#include "prefs/wndPreferences.h"
#include "ui/windows/WindowPlacementPrefs.h"
#include "ui/windows/WindowRegistry.h"

#include <QStackedWidget>

#include <algorithm>

namespace PreferencesWindow {

// The program is no agent application: bringing all its windows forward is never asked of it, so bringToFront
// changes nothing here.
void ShowPreferencesWindow(bool bringToFront)
{
    (void)bringToFront;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (auto* open = qobject_cast<wndPreferences*>(WindowRegistry::Window(i)); open && !open->ClosedForSureVBK) {
            open->Show(true);
            return;
        }
    auto* window = new wndPreferences;
    const WindowPrefs record = WindowPlacementPrefs::GetPrefsWindowValue(QStringLiteral("WindowPreferences"));
    window->SetAnimationStyle(1);
    window->ToolbarInitialize();
    window->ccSoftwareUpdate1()->LoadSettings();
    window->ccDebugSettings1()->LoadSettings();
    window->ConfigureControls();
    // The stored panel is held within 0 to count - 2: with 6 pages, a stored 9 gives 4 and a
    // stored -1 gives 0. The outer max still gives 0 when there are fewer than two pages.
    window->ChangeTitle(std::max(std::min(record.LastPanel, window->panMain()->count() - 2), 0), false, true);
    window->IncludeInWindowMenu = false;
    window->SetWindowCenterVBK();
    window->Show(true);
    window->panMain()->update();
}

} // namespace PreferencesWindow
