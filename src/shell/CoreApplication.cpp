/*
 * Opens the About window, the Preferences window and the release notes on request, and decides
 * whether buttons take keyboard focus. The About window is made here, while Preferences goes
 * through a shell hook that may be unset.
 */
#include "shell/CoreApplication.h"

#include "files/FolderItemExtension.h"
#include "foundation/CorePreferences.h"
#include "platform/ShowURL.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/ShellHooks.h"
#include "shell/wndAbout.h"

#include <QUrl>

namespace CoreApplication {

void ShowAboutWindow(bool bringToFront)
{
    // No pointer to the window is kept between calls: the registry is searched by type, and a new
    // window is made only when none is found.
    wndAbout* about = nullptr;
    for (int i = 0; i < WindowRegistry::WindowCount() && !about; ++i)
        about = qobject_cast<wndAbout*>(WindowRegistry::Window(i));
    if (!about) {
        about = new wndAbout;
        about->SetAnimationStyle(1);
    }
    about->Show(true);
    if (bringToFront)
        BringAllWindowsToFront();
}

void ShowPreferencesWindow(bool bringToFront)
{
    if (Shell::Hooks().ShowPreferencesWindow)
        Shell::Hooks().ShowPreferencesWindow(bringToFront);
}

void ShowReleaseNotes()
{
    const FolderItem notes = FolderItemExtension::GetLocalSupportFileVBK(
        false, { QStringLiteral("HTML"), QStringLiteral("releasenotes.html") });
    // Covers both an item that could not be resolved and a path with no file behind it.
    if (!notes || !notes.Exists()) {
        MsgBoxVBK(
            QStringLiteral("Failed to locate the release notes for this product.\n\nPlease redownload and install "
                           "this application. If the problem persists, please contact Velbrook Software."),
            false, true, false, nullptr);
        return;
    }
    ShowURL(QUrl::fromLocalFile(notes.NativePath()).toString());
}

bool ButtonsAcceptFocus()
{
    const QString key = QStringLiteral("AppleKeyboardUIMode");
    const QString domain = QStringLiteral("NSGlobalDomain");
    // The setting belongs to another desktop and is absent here, where Tab reaches buttons: only a value given
    // explicitly can turn that off.
    if (!CorePreferences::HasPrefsValue(key, domain))
        return true;
    // Reached only for an explicit value: 3 answers true and 2, for instance, false.
    return CorePreferences::GetPrefsNumberValue(key, domain) == 3;
}

} // namespace CoreApplication
