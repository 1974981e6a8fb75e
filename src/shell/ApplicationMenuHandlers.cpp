/*
 * Connects item names on the shared menu bar to the functions that carry out each command, and
 * supplies the bar's enable pass. ApplicationAddMenuHandlers stores both on the menuMain instance,
 * and from then on the bar calls back into this code. The commands mostly forward to
 * CoreApplication, the application object or an entry point in Shell::Hooks, while the web pages
 * go through showPage. A command whose hook is not set does nothing and still answers true.
 */
#include "shell/ApplicationMenuHandlers.h"

#include "foundation/GlobalMethods.h"
#include "platform/Exceptions.h"
#include "platform/ShowURL.h"
#include "shell/AppObject.h"
#include "shell/CoreApplication.h"
#include "shell/menuMain.h"
#include "shell/menuMainItems.h"
#include "shell/ShellHooks.h"
#include "ui/windows/WindowVBK.h"

#include <QAction>
#include <QCoreApplication>

namespace ApplicationMenuHandlers {

namespace Pages {
QString Support()
{
    return QStringLiteral(TARNWICK_WEBSITE "/support/");
}
QString Home()
{
    return QStringLiteral(TARNWICK_WEBSITE "/");
}
QString FreeFonts()
{
    return QStringLiteral(TARNWICK_WEBSITE "/freefonts/");
}
QString Facebook()
{
    return QStringLiteral("https://www.facebook.com/velbrooksoftware");
}
QString Twitter()
{
    return QStringLiteral("https://twitter.com/velbrooksw");
}
} // namespace Pages

namespace {

// The bar passes an item index to its handlers. This wraps a function without parameters and drops
// the index, so WindowArray_Action, which needs it, is bound directly instead.
template <typename Fn> menuMain::Handler plain(Fn fn)
{
    return [fn](int) { return fn(); };
}

// Takes the page as a function, so its address is built only when the command is chosen. The
// answer is true whatever comes of opening the page.
bool showPage(QString (*page)())
{
    ShowURL(page());
    return true;
}

// Treats a missing item as an error and throws with the item's name. The exception leaves
// Event_EnableMenuItems, so the rest of that pass does not run.
void enableRequired(QAction* item, const char* name)
{
    if (!item)
        throw NilObjectException(QLatin1String(name));
    item->setEnabled(true);
}

} // namespace

void ApplicationAddMenuHandlers()
{
    menuMain& bar = menuMain::Instance();
    bar.AddMenuHandler(QStringLiteral("EditPreferences"), plain(EditPreferences_Action));
    bar.AddMenuHandler(QStringLiteral("EditSpecialCharactersCarbon"), plain(EditSpecialCharactersCarbon_Action));
    bar.AddMenuHandler(QStringLiteral("HelpAbout"), plain(HelpAbout_Action));
    bar.AddMenuHandler(QStringLiteral("HelpCheckforUpdates"), plain(HelpCheckforUpdates_Action));
    bar.AddMenuHandler(QStringLiteral("HelpHelp"), plain(HelpHelp_Action));
    bar.AddMenuHandler(QStringLiteral("WindowArray"), WindowArray_Action);
    bar.AddMenuHandler(QStringLiteral("WindowBringAlltoFront"), plain(WindowBringAlltoFront_Action));
    bar.AddMenuHandler(QStringLiteral("WindowTarnwick"), plain(WindowTarnwick_Action));
    bar.AddMenuHandler(QStringLiteral("HelpReleaseNotes"), plain(HelpReleaseNotes_Action));
    bar.AddMenuHandler(QStringLiteral("HelpReportaBug"), plain(HelpReportaBug_Action));
    bar.AddMenuHandler(QStringLiteral("HelpVisitWebsite"), plain(HelpVisitWebsite_Action));
    bar.AddMenuHandler(QStringLiteral("HelpFreeStuff"), plain(HelpFreeStuff_Action));
    bar.AddMenuHandler(QStringLiteral("HelpFacebook"), plain(HelpFacebook_Action));
    bar.AddMenuHandler(QStringLiteral("HelpTwitter"), plain(HelpTwitter_Action));
    // The application object runs its quit sequence on this request, before the event loop ends.
    bar.AddMenuHandler(QStringLiteral("FileQuit"), [](int) {
        QCoreApplication::quit();
        return true;
    });
    // Assigned rather than added: the bar holds one enable function, and this replaces the one it
    // had.
    bar.EnableMenuItems = Event_EnableMenuItems;
}

void Event_EnableMenuItems(bool rebuild)
{
    // The required items come first, so a missing one throws before the Window menu's entries are
    // removed and rebuilt.
    enableRequired(WindowTarnwick(), "WindowTarnwick");
    enableRequired(EditPreferences(), "EditPreferences");
    // Without a rebuild, the window entries keep the titles and check marks of the last one; only
    // the enabling below is repeated.
    if (rebuild)
        CoreApplication::CreateWindowMenuEnable();
    CoreApplication::EnableGlobalMenuItems();
    if (rebuild && Shell::Hooks().CreatePresetsMenu)
        Shell::Hooks().CreatePresetsMenu(PresetsMenu());
}

bool EditPreferences_Action()
{
    CoreApplication::ShowPreferencesWindow(false);
    return true;
}

bool EditSpecialCharactersCarbon_Action()
{
    GlobalMethods::ShowSpecialCharacters();
    return true;
}

bool HelpAbout_Action()
{
    CoreApplication::ShowAboutWindow(false);
    return true;
}

bool HelpCheckforUpdates_Action()
{
    if (Shell::Hooks().ShowCheckForUpdates)
        Shell::Hooks().ShowCheckForUpdates(true);
    return true;
}

bool HelpHelp_Action()
{
    return showPage(Pages::Support);
}

bool WindowArray_Action(int index)
{
    // A member that has gone, or a window that has closed since the menu was built, matches nothing.
    const QAction* entry = WindowArray(index);
    if (!entry)
        return true;
    // CreateWindowMenuEnable stored the window's handle in the entry. The search goes by handle
    // and not by position, because the registry's order can change after the menu is built: a
    // window listed third may be first by now.
    const int handle = entry->data().toInt();
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i) {
        QWidget* window = WindowRegistry::Window(i);
        if (window && WindowRegistry::HandleOf(window) == handle) {
            // A matching window of another type is left alone, and the search still ends there.
            if (auto* w = qobject_cast<WindowVBK*>(window))
                w->Show(true);
            break;
        }
    }
    return true;
}

bool WindowBringAlltoFront_Action()
{
    CoreApplication::BringAllWindowsToFront();
    return true;
}

bool WindowTarnwick_Action()
{
    // The application object may not exist yet; the command then does nothing but still counts as
    // handled.
    if (App::Object* app = App::Instance())
        app->OpenMainWindow();
    return true;
}

bool HelpReleaseNotes_Action()
{
    CoreApplication::ShowReleaseNotes();
    return true;
}

bool HelpReportaBug_Action()
{
    if (Shell::Hooks().ShowInteractiveBugReporter)
        Shell::Hooks().ShowInteractiveBugReporter(true, 0, QString());
    return true;
}

bool HelpVisitWebsite_Action()
{
    return showPage(Pages::Home);
}

bool HelpFreeStuff_Action()
{
    return showPage(Pages::FreeFonts);
}

bool HelpFacebook_Action()
{
    return showPage(Pages::Facebook);
}

bool HelpTwitter_Action()
{
    return showPage(Pages::Twitter);
}

} // namespace ApplicationMenuHandlers
