/*
 * Drives the Preferences window through its opening command, toolbar presses, menu items and
 * closing, and reads back the title, page, content height and stored record. Panes 0, 1 and 2 are
 * General, Software Update and Debug; the same numbers serve as page index and as the LastPanel
 * value. A toolbar press normally changes the title at once, shows a blank page while the window
 * resizes and then brings in the pane, so tests wait for the page before they measure. Where a
 * test depends on ShowDebugMenu or LastPanel, it stores the value before opening the window.
 */
#include "PrefsFixture.h"

#include "graphics/ui/InWindowDialogs.h"
#include "prefs/ccDebugSettings.h"
#include "prefs/ccSoftwareUpdate.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/CrossToolbarVBK.h"
#include "ui/windows/WindowMenuItems.h"
#include "ui/windows/WindowPlacementPrefs.h"

#include <QAction>
#include <QStackedWidget>

namespace {

using wndPreferencesTest = PrefsFixture;

// The order is kept, since the tests compare whole lists and one of them uses the position of an
// item as its pane number.
QStringList itemIdentifiers(wndPreferences* window)
{
    QStringList ids;
    for (const CrossToolbarItemVBKRef& item : window->xToolbar()->xItems)
        ids << item->Identifier;
    return ids;
}

// Waits until the window object is gone, not just closed: opening Preferences while one exists
// returns that same window, so a test that reopens it would otherwise not get a new one. The
// caller's pointer dangles afterwards and must be assigned again before use.
void closeWindow(wndPreferences* window)
{
    QPointer<wndPreferences> guard(window);
    window->close();
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return guard.isNull(); }))
        << "the closed Preferences window is never deleted";
}

TEST_F(wndPreferencesTest, FirstOpeningShowsTheGeneralPane)
{
    wndPreferences* window = OpenPreferences();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "General");
    EXPECT_EQ(window->panMain()->currentIndex(), 0);
    EXPECT_EQ(window->width(), 481);
    EXPECT_EQ(window->ContentHeight(), 54);
    EXPECT_EQ(itemIdentifiers(window), QStringList({ "btnGeneral", "btnSoftwareUpdate" }));
    EXPECT_EQ(window->xToolbar()->ViewMode(), 1);
    EXPECT_EQ(window->xToolbar()->ViewSize(), 1);
    EXPECT_TRUE(window->xToolbar()->Visible());
    EXPECT_FALSE(window->IncludeInWindowMenu);
    EXPECT_FALSE(window->HasMinimizeBoxVBK());
    EXPECT_FALSE(window->HasMaximizeBoxVBK());
    EXPECT_FALSE(Stored("RememberDestination"));

    window->chkRememberDestination()->click();
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue("RememberDestination"));

    // The command again brings back the same window as it is.
    window->ChangeTitle(1, false, false);
    EXPECT_EQ(OpenPreferences(), window);
    EXPECT_EQ(window->panMain()->currentIndex(), 1);
    // A second window would also satisfy a check of the page alone, so the count is tested too.
    EXPECT_EQ(WindowRegistry::WindowCount(), 1);
}

TEST_F(wndPreferencesTest, ToolbarSwitchesPanesThroughTheBlankPage)
{
    CorePreferences::SetPrefsValue("ShowDebugMenu", true);
    wndPreferences* window = OpenPreferences();
    EXPECT_EQ(itemIdentifiers(window), QStringList({ "btnGeneral", "btnSoftwareUpdate", "btnDebug" }));
    // Gives the resize a length of its own, so that the blank page can be seen right after a press
    // and the pane still arrives soon.
    const ScopedResizeDuration seen(60);

    struct Case
    {
        const char* item;
        int pane;
        int height;
        const char* title;
    };
    // Each case moves to a pane other than the one showing, so a resize takes place each time: 54
    // to 215, 215 to 441, then back down to 54.
    for (const Case& c : { Case { "btnSoftwareUpdate", 1, 215, "Software Update" },
             Case { "btnDebug", 2, 441, "Debug" }, Case { "btnGeneral", 0, 54, "General" } }) {
        window->xToolbar()->ButtonPressed(c.item);
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->panMain()->currentIndex(), wndPreferences::kBlankPage) << c.item;
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return window->panMain()->currentIndex() == c.pane; })) << c.item;
        EXPECT_EQ(window->ContentHeight(), c.height) << c.item;
        EXPECT_EQ(window->width(), 481) << c.item;
    }

    // The pane already shown: the title and selection only.
    window->xToolbar()->ButtonPressed("btnGeneral");
    // Read without waiting: a press that went through the blank page would show that page's index
    // here instead of 0.
    EXPECT_EQ(window->panMain()->currentIndex(), 0);
    EXPECT_EQ(window->ContentHeight(), 54);
}

// Where the compositor places windows, a window cannot tell where it lies: Preferences opens at the height of the
// tallest pane its toolbar offers and keeps it on every pane, so that no pane grows it past the output's bottom.
TEST_F(wndPreferencesTest, WhereTheCompositorPlacesWindowsEveryPaneShowsAtTheTallestOnesHeight)
{
    const ScopedWindowPlacing compositorPlaces([] { return false; });
    struct Case
    {
        bool debug;
        int height;
    };
    // The tallest pane on offer sets the height: of 54 and 215 it is 215, and with Debug's 441
    // added it is 441.
    for (const Case& c : { Case { false, 215 }, Case { true, 441 } }) {
        CorePreferences::SetPrefsValue("ShowDebugMenu", c.debug);
        wndPreferences* window = OpenPreferences();
        EXPECT_EQ(window->ContentHeight(), c.height) << c.debug;
        const QStringList items = itemIdentifiers(window);
        for (int pane = 0; pane < items.size(); ++pane) {
            window->xToolbar()->ButtonPressed(items[pane]);
            // With the height fixed there is nothing to resize, so the pane must be there as soon
            // as the press returns, with no blank page between.
            EXPECT_EQ(window->panMain()->currentIndex(), pane) << "not shown at once: " << items[pane].toStdString();
            EXPECT_EQ(window->ContentHeight(), c.height) << items[pane].toStdString();
        }
        // The next case changes the debug flag, which needs a newly built window to show in the
        // toolbar and the height.
        closeWindow(window);
    }
}

TEST_F(wndPreferencesTest, RemembersTheLastPaneClampedIntoRange)
{
    wndPreferences* window = OpenPreferences();
    closeWindow(window);
    EXPECT_EQ(WindowPlacementPrefs::GetPrefsWindowValue("WindowPreferences").LastPanel, 0);
    // Closing on the first pane leaves the key out of the record; the 0 read above is what a
    // missing key gives.
    EXPECT_FALSE(CorePreferences::GetPrefsDictionaryValue("WindowPreferences")->HasKey(QStringLiteral("LastPanel")));

    // Shown on the Debug pane, then the debug flag is off: the pane comes back without its toolbar item.
    CorePreferences::SetPrefsValue("ShowDebugMenu", true);
    window = OpenPreferences();
    window->ChangeTitle(2, false, false);
    closeWindow(window);
    CorePreferences::SetPrefsValue("ShowDebugMenu", false);
    window = OpenPreferences();
    EXPECT_EQ(window->panMain()->currentIndex(), 2);
    EXPECT_EQ(window->windowTitle(), "Debug");
    EXPECT_EQ(window->ContentHeight(), 441);
    EXPECT_FALSE(itemIdentifiers(window).contains("btnDebug"));
    closeWindow(window);

    struct Case
    {
        int stored, shown;
    };
    // The range is 0 to 2 even though the debug flag is off by now: 7 comes back as 2, the Debug
    // pane, not as 1, the last pane with a toolbar item. -1 becomes 0, and 1 is kept.
    for (const Case& c : { Case { 7, 2 }, Case { -1, 0 }, Case { 1, 1 } }) {
        Dictionary record;
        record.SetValue(QStringLiteral("LastPanel"), c.stored);
        CorePreferences::SetPrefsDictionaryValue("WindowPreferences", record);
        window = OpenPreferences();
        EXPECT_EQ(window->panMain()->currentIndex(), c.shown) << c.stored;
        closeWindow(window);
    }
}

TEST_F(wndPreferencesTest, ClosedWhileResizingRemembersThePaneItWasGoingTo)
{
    wndPreferences* window = OpenPreferences();
    // Long enough that the resize cannot end before the window is closed, which keeps the blank
    // page current at that moment.
    const ScopedResizeDuration slow(10000);
    window->xToolbar()->ButtonPressed("btnSoftwareUpdate");
    ASSERT_EQ(window->panMain()->currentIndex(), wndPreferences::kBlankPage);
    closeWindow(window);
    // The record must hold the pane being headed for. Saving the current page would store the
    // blank page's index, and the next opening would have to clamp it.
    EXPECT_EQ(WindowPlacementPrefs::GetPrefsWindowValue("WindowPreferences").LastPanel, 1);
}

TEST_F(wndPreferencesTest, ViewMenuHidesAndShowsTheToolbar)
{
    // Both actions are declared before the lookup that hands out their addresses, so they are
    // destroyed after it and the lookup never returns a dead one.
    QAction hideShow;
    QAction customize;
    // Starts disabled so that the check further down can tell whether refreshing the menu switches
    // it on.
    customize.setEnabled(false);
    const WindowMenuItems::ScopedLookup lookup([&](const QString& name) -> QAction* {
        if (name == "ViewHideShowToolbar")
            return &hideShow;
        return name == "ViewCustomizeToolbar" ? &customize : nullptr;
    });
    wndPreferences* window = OpenPreferences();
    const int content = window->ContentHeight();
    // The item's text is brought up to date here, not by the toggle, so the test calls it again
    // after hiding the toolbar and before reading the new text.
    window->Event_EnableMenuItems();
    EXPECT_EQ(hideShow.text(), "Hide Toolbar");
    EXPECT_TRUE(window->HandleMenuItem("ViewHideShowToolbar"));
    EXPECT_FALSE(window->xToolbar()->Visible());
    window->Event_EnableMenuItems();
    EXPECT_EQ(hideShow.text(), "Show Toolbar");
    EXPECT_FALSE(customize.isEnabled());
    // The content height leaves the toolbar out, so hiding the toolbar must not squeeze or stretch
    // the pane.
    EXPECT_EQ(window->ContentHeight(), content);
    window->HandleMenuItem("ViewHideShowToolbar");
    EXPECT_TRUE(window->xToolbar()->Visible());
}

} // namespace
