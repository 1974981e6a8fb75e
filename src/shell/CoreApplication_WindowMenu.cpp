/*
 * Keeps the Window menu's entries in step with the window registry and raises the application's
 * windows. Each rebuild removes the entries recorded in xWindowMenuItems and adds new ones in
 * registry order. An entry carries its window's handle, by which WindowArray_Action finds the
 * window later.
 */
#include "shell/CoreApplication.h"

#include "shell/menuMain.h"
#include "shell/menuMainItems.h"
#include "ui/windows/WindowVBK.h"

#include <QAction>
#include <QApplication>

namespace CoreApplication {

QList<QPointer<QAction>> xWindowMenuItems;
bool WindowMenuSetup = false;

void EnableGlobalMenuItems()
{
    if (QAction* item = HelpCheckforUpdates())
        item->setEnabled(true);
    // Items missing from the bar are passed over, unlike the required ones in
    // Event_EnableMenuItems.
    for (QAction* item : { HelpAbout(), HelpHelp(), HelpReleaseNotes(), HelpReportaBug() })
        if (item)
            item->setEnabled(true);
}

void CreateWindowMenuEnable()
{
    menuMain& bar = menuMain::Instance();
    if (!WindowMenuSetup) {
        if (QAction* templ = WindowArray(0))
            templ->setVisible(false);
        WindowMenuSetup = true;
    }
    // Entries are removed last to first, the reverse of the order they were added in. A pointer
    // whose action has already been deleted reads as null and is skipped.
    for (auto it = xWindowMenuItems.crbegin(); it != xWindowMenuItems.crend(); ++it)
        if (*it)
            bar.CloseWindowArrayMember(*it);
    xWindowMenuItems.clear();

    for (int i = 0; i < WindowRegistry::WindowCount(); ++i) {
        auto* window = qobject_cast<WindowVBK*>(WindowRegistry::Window(i));
        if (!window || !window->isVisible() || !window->IncludeInWindowMenu)
            continue;
        const int frame = window->Frame();
        if (frame != WindowRegistry::Document && frame != WindowRegistry::Metal)
            continue;
        QAction* entry = bar.AddWindowArrayMember();
        // The title as it stands: an ampersand is shown, not taken as an access letter.
        entry->setText(window->windowTitle().replace(QLatin1Char('&'), QLatin1String("&&")));
        entry->setCheckable(true);
        // Position 0 is the registry's front window, not the first one listed. If the front window
        // is left out of the menu, no entry is checked.
        entry->setChecked(i == 0 && !window->IsMinimizedVBK());
        entry->setData(window->Handle());
        entry->setEnabled(true);
        if (!window->IsMinimizedVBK())
            if (QAction* all = WindowBringAlltoFront())
                all->setEnabled(true);
        xWindowMenuItems.append(entry);
    }
}

void BringAllWindowsToFront()
{
    const int count = WindowRegistry::WindowCount();
    // Back to front, so the front window stays in front.
    for (int i = count - 1; i >= 0; --i)
        if (QWidget* window = WindowRegistry::Window(i); window && window->isVisible() && !window->isMinimized())
            window->raise();
    // Raising changes only the stacking; the front window needs activating to receive the
    // keyboard.
    if (QWidget* front = WindowRegistry::Window(0); front && front->isVisible())
        front->activateWindow();
}

} // namespace CoreApplication
