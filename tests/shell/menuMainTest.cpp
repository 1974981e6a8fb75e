/*
 * Exercises the application's menus through the single menuMain instance: what the items show, how
 * an enable pass sets their state, which window a shortcut or command reaches, and what the
 * commands do. The fixture gives each test fresh shell hooks and an opener that records URLs in a
 * list. Tests that depend on the front window build real windows and wait until one is active
 * before they run a pass or send a key. The bar and its items are shared by the whole process, so
 * changes made to them can outlast a test.
 */
#include "shell/menuMain.h"
#include "platform/ShowURL.h"
#include "shell/ApplicationMenuHandlers.h"
#include "shell/CoreApplication.h"
#include "shell/menuMainItems.h"
#include "shell/ShellHooks.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowVBK.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace GuiTestKit;

namespace {

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks are one shared object, so a function put there by an earlier test must not be
        // called in this one.
        Shell::Hooks() = ShellHooks();
        ApplicationMenuHandlers::ApplicationAddMenuHandlers();
        // The lambda writes to Opened through this, so the opener must not outlive the fixture.
        m_opener.emplace([this](const QString& url) {
            Opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        m_opener.reset();
        // Tests install hooks that capture their locals by reference. Those locals are gone by
        // now, so the hooks must go too.
        Shell::Hooks() = ShellHooks();
    }

    // The window comes back hidden and owned by the caller. It must be shown through activate
    // before it can count as the front window.
    static std::unique_ptr<WindowVBK> window(const QString& title, int frame = WindowRegistry::Document)
    {
        auto w = std::make_unique<WindowVBK>(frame);
        w->setWindowTitle(title);
        w->resize(300, 200);
        return w;
    }
    // Activation is asynchronous, hence the wait. The assertion returns from this helper only: the
    // failure is recorded, but the calling test goes on.
    static void activate(QWidget* w)
    {
        ShowAndWait(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(WaitFor([w] { return w->isActiveWindow(); }));
    }
    // The Window menu's entries after the last separator, as "caption" or "*caption" when checked.
    static QStringList windowEntries()
    {
        // The list is as the last CreateWindowMenuEnable or RunEnablePass(true) left it, so run
        // one of them first. Plus binds tighter than <<, so star and caption are added as one
        // string: a checked "Doc" gives "*Doc".
        QStringList entries;
        for (const QPointer<QAction>& entry : CoreApplication::xWindowMenuItems)
            entries << (entry->isChecked() ? QStringLiteral("*") : QString()) + entry->text();
        return entries;
    }

    QStringList Opened;

private:
    // Optional, so that it can be installed in SetUp and removed in TearDown, at a chosen point
    // rather than with the members.
    std::optional<ScopedURLOpener> m_opener;
};

TEST_F(MenuTest, TheBarHoldsTheSixMenusWithTheirCaptionsShortcutsAndVisibility)
{
    menuMain& bar = menuMain::Instance();
    EXPECT_EQ(&bar, &menuMain::Instance());
    QStringList menus;
    for (QMenu* menu : bar.Menus())
        menus << menu->title();
    EXPECT_EQ(menus, (QStringList { "&File", "&Edit", "View", "Presets", "Window", "Help" }));

    struct Case
    {
        // The name is the key for Item and AutoEnable. The caption is compared raw, with its
        // mnemonic mark: "Cu&t" is not equal to "Cut".
        const char* name;
        const char* caption;
        const char* shortcut;
        bool autoEnable;
        bool visible;
    };
    const Case cases[] = {
        { "FileChooseImages", "Choose Images...", "Ctrl+O", false, true },
        { "FileClose", "Close", "Ctrl+W", false, true },
        { "FileQuit", "&Quit", "Ctrl+Q", true, true },
        { "EditUndo", "&Undo", "Ctrl+Z", true, true },
        { "EditCut", "Cu&t", "Ctrl+X", true, true },
        { "EditClear", "&Delete", "", true, true },
        { "EditSelectAll", "Select &All", "Ctrl+A", true, true },
        { "EditSpeech", "Speech", "", false, true },
        { "SpeechStartSpeaking", "Start Speaking", "", false, true },
        { "EditPreferences", "Preferences...", "Ctrl+,", false, true },
        { "ViewCustomizeToolbar", "Customize Toolbar...", "", false, true },
        { "ViewHideShowToolbar", "Show Toolbar", "Ctrl+|", false, true },
        { "WindowMinimize", "Minimize", "Ctrl+M", false, true },
        { "WindowTarnwick", "Tarnwick", "Ctrl+1", false, true },
        { "WindowBringAlltoFront", "Bring All to Front", "", false, true },
        { "HelpHelp", "Tarnwick Help", "Ctrl+?", false, true },
        { "HelpReportaBug", "Report a Bug...", "", false, false },
        { "HelpAbout", "About Tarnwick", "", false, true },
    };
    for (const Case& c : cases) {
        QAction* item = bar.Item(QLatin1String(c.name));
        // Stops the test here because the next lines dereference the item; the streamed name tells
        // which row failed.
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->text(), QLatin1String(c.caption)) << c.name;
        EXPECT_EQ(item->shortcut(), QKeySequence(QLatin1String(c.shortcut))) << c.name;
        EXPECT_EQ(bar.AutoEnable(QLatin1String(c.name)), c.autoEnable) << c.name;
        EXPECT_EQ(item->isVisible(), c.visible) << c.name;
    }
    EXPECT_TRUE(bar.Item("UntitledSeparator3")->isSeparator());
    // EditSpeech is both an item and a submenu, and its entries belong to the submenu.
    EXPECT_EQ(SpeechStartSpeaking()->parent(), bar.Menu("EditSpeech"));
    EXPECT_EQ(bar.Item("nothing"), nullptr);
    // Index 0 exists from the start without a caption, while an index that no entry has gives
    // null.
    EXPECT_EQ(WindowArray(0)->text(), QString());
    EXPECT_EQ(WindowArray(99), nullptr);

    // Each window gets its own bar over the same menus.
    auto a = window("A");
    auto b = window("B");
    bar.AttachTo(a.get());
    bar.AttachTo(b.get());
    auto* barA = qobject_cast<QMenuBar*>(a->MenuBarVBK());
    auto* barB = qobject_cast<QMenuBar*>(b->MenuBarVBK());
    ASSERT_TRUE(barA && barB);
    // Compares pointers: both bars hold the same action objects, so enabling an item for one
    // window enables it in the other's bar as well.
    EXPECT_EQ(barA->actions(), barB->actions());
    EXPECT_EQ(barA->actions().size(), 6);
}

TEST_F(MenuTest, TheEnablePassResetsItemsThenTheApplicationAndTheFrontWindowEnableTheirs)
{
    QList<QMenu*> presetBuilds;
    // Records each call with the menu it was given, so both the number of rebuilds and their
    // target can be checked.
    Shell::Hooks().CreatePresetsMenu = [&](QMenu* menu) { presetBuilds << menu; };
    auto w = window("Doc");
    activate(w.get());
    WindowMinimize()->setEnabled(true);

    menuMain::Instance().RunEnablePass(true);
    EXPECT_TRUE(FileClose()->isEnabled());
    EXPECT_TRUE(WindowMinimize()->isEnabled());
    EXPECT_TRUE(WindowTarnwick()->isEnabled());
    EXPECT_TRUE(EditPreferences()->isEnabled());
    EXPECT_TRUE(HelpAbout()->isEnabled());
    EXPECT_FALSE(HelpReportaBug()->isVisible()); // an invisible item cannot be chosen, enabled or not
    // Neither the application nor this plain window enables these two, so they stay disabled.
    EXPECT_FALSE(menuMain::Instance().Item("FileChooseImages")->isEnabled());
    EXPECT_FALSE(menuMain::Instance().Item("EditSpecialCharactersCarbon")->isEnabled());
    // Index 0 stays hidden; the entries for listed windows are numbered from 1.
    EXPECT_FALSE(WindowArray(0)->isVisible());
    EXPECT_EQ(presetBuilds, QList<QMenu*> { PresetsMenu() });

    // Before a shortcut only the enabling runs: no window entries or presets are rebuilt.
    w->hide();
    menuMain::Instance().RunEnablePass(false);
    EXPECT_EQ(presetBuilds.size(), 1);
    // Close depends on a front window, and hiding the only one took that away.
    EXPECT_FALSE(FileClose()->isEnabled());
}

TEST_F(MenuTest, CtrlWClosesTheFrontWindowWithoutAMenuBeingOpened)
{
    auto w = window("Doc");
    menuMain::Instance().AttachTo(w.get());
    activate(w.get());
    menuMain::Instance().RunEnablePass(false);
    w->hide(); // no front window: Close is left disabled
    menuMain::Instance().RunEnablePass(false);
    ASSERT_FALSE(FileClose()->isEnabled());
    activate(w.get());
    // A disabled action ignores its shortcut, and no pass was run since Close was disabled. The
    // window can close only if the key press itself brings the enabling about first.
    QTest::keyClick(w.get(), Qt::Key_W, Qt::ControlModifier);
    // The window can still be read after closing because the test owns it; closing only hides it.
    EXPECT_TRUE(w->ClosedForSureVBK);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MenuTest, ShortcutsOfTheMainWindowsBarServeAWindowWithoutABar)
{
    auto main = window("Main");
    menuMain::Instance().AttachTo(main.get());
    activate(main.get());
    // This window is never given to AttachTo, so Ctrl+W has to come from the main window's bar and
    // yet close this one.
    auto prefs = window("Preferences", WindowRegistry::Document);
    activate(prefs.get());
    QTest::keyClick(prefs.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(prefs->ClosedForSureVBK);
    EXPECT_FALSE(prefs->isVisible());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MenuTest, TheWindowMenuListsDocumentWindowsFrontFirstAndBringsTheChosenOneForward)
{
    auto first = window("Same");
    auto second = window("Same");
    auto hidden = window("Hidden");
    auto unlisted = window("Preferences");
    unlisted->IncludeInWindowMenu = false;
    auto dialog = window("Dialog", WindowRegistry::MovableModal);
    // Non-modal, so that showing it does not block input to the other windows.
    dialog->setWindowModality(Qt::NonModal);
    // The window activated last is in front, so the order front to back becomes first, second,
    // unlisted.
    for (WindowVBK* w : { unlisted.get(), second.get(), first.get() })
        activate(w);

    // Repeated passes must replace the entries, not add to them: if they piled up, two windows
    // would give six entries after three passes.
    for (int pass = 0; pass < 3; ++pass)
        CoreApplication::CreateWindowMenuEnable();
    EXPECT_EQ(windowEntries(), (QStringList { "*Same", "Same" }));
    EXPECT_TRUE(WindowBringAlltoFront()->isEnabled());

    // Each entry of the same caption finds its own window.
    const int secondIndex = 2;
    // The entry numbers run one ahead of the list: index 2 is xWindowMenuItems[1], here the window
    // behind the front one.
    ASSERT_EQ(WindowArray(secondIndex), CoreApplication::xWindowMenuItems[1]);
    menuMain::Instance().Perform("WindowArray", secondIndex);
    EXPECT_TRUE(WaitFor([&] { return second->isActiveWindow(); }));
    // The registry lists the front window at 0, so the chosen window was really raised.
    EXPECT_EQ(WindowRegistry::Window(0), second.get());

    // A dialog in front: listed windows are not checked.
    activate(dialog.get());
    CoreApplication::CreateWindowMenuEnable();
    EXPECT_EQ(windowEntries(), (QStringList { "Same", "Same" }));

    // An entry whose window has gone, or an index no entry has, does nothing.
    const int stale = WindowArray(2) ? 2 : 1;
    second.reset();
    EXPECT_TRUE(menuMain::Instance().Perform("WindowArray", stale));
    EXPECT_TRUE(menuMain::Instance().Perform("WindowArray", 999));
}

TEST_F(MenuTest, MinimisedWindowsLeaveBringAllToFrontDisabledAndUnchecked)
{
    auto w = window("Doc");
    activate(w.get());
    w->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return w->isMinimized(); }));
    menuMain::Instance().RunEnablePass(true);
    // A minimised window is still listed, but without the check mark. Only hiding it, below, takes
    // it off the list.
    EXPECT_EQ(windowEntries(), QStringList { "Doc" });
    EXPECT_FALSE(WindowBringAlltoFront()->isEnabled());
    w->hide();
    menuMain::Instance().RunEnablePass(true);
    EXPECT_TRUE(windowEntries().isEmpty());
}

TEST_F(MenuTest, EditItemsFollowTheFocusedTextField)
{
    auto w = window("Doc");
    auto* field = new QLineEdit(QStringLiteral("hello"), w.get());
    activate(w.get());
    field->setFocus();
    // The pass looks at the focused field, so focus must have arrived before it runs.
    ASSERT_TRUE(WaitFor([&] { return field->hasFocus(); }));
    field->deselect();
    menuMain::Instance().RunEnablePass(false);
    EXPECT_FALSE(menuMain::Instance().Item("EditCut")->isEnabled());
    EXPECT_TRUE(EditSelectAll()->isEnabled());

    EXPECT_TRUE(menuMain::Instance().Perform("EditSelectAll"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
    // Item states do not follow the selection by themselves; each change needs another pass before
    // Cut can be checked.
    menuMain::Instance().RunEnablePass(false);
    EXPECT_TRUE(menuMain::Instance().Item("EditCut")->isEnabled());
    EXPECT_TRUE(menuMain::Instance().Perform("EditClear"));
    EXPECT_EQ(field->text(), QString());
    field->setReadOnly(true);
    // Read-only stops the user's edits, not setText. With text selected in such a field, Copy is
    // possible but Cut is not.
    field->setText(QStringLiteral("x"));
    field->selectAll();
    menuMain::Instance().RunEnablePass(false);
    EXPECT_FALSE(menuMain::Instance().Item("EditCut")->isEnabled());
    EXPECT_TRUE(menuMain::Instance().Item("EditCopy")->isEnabled());
}

// A command chosen in a window that the window system has not activated yet (a click on its menu bar comes first): the
// Edit command acts on the field focused there, not on the one that has the keys in the active window.
TEST_F(MenuTest, AnEditCommandActsOnTheFieldFocusedInTheWindowItWasChosenIn)
{
    auto chosenIn = window("Chosen in");
    auto active = window("Active");
    auto* there = new QLineEdit(QStringLiteral("there"), chosenIn.get());
    auto* keys = new QLineEdit(QStringLiteral("keys"), active.get());
    // The order matters: keys comes last, so its window ends up active while the other window
    // remembers its own focused field.
    for (QLineEdit* field : { there, keys }) {
        activate(field->window());
        field->setFocus();
        ASSERT_TRUE(WaitFor([&] { return field->hasFocus(); }));
        // Starts without a selection, so one found later can only come from the command.
        field->deselect();
    }
    // The event goes straight to the widget without the window system, so the click does not
    // activate the window; the next line makes sure of it.
    QTest::mouseClick(chosenIn.get(), Qt::LeftButton);
    ASSERT_TRUE(active->isActiveWindow());
    EXPECT_TRUE(menuMain::Instance().Perform("EditSelectAll"));
    EXPECT_EQ(there->selectedText(), QStringLiteral("there"));
    EXPECT_EQ(keys->selectedText(), QString());
}

TEST_F(MenuTest, HelpItemsOpenTheirPagesAndARemovedItemIsSkipped)
{
    // The order of the names must match the order of the pages expected below.
    for (const char* name : { "HelpHelp", "HelpVisitWebsite", "HelpFreeStuff", "HelpFacebook", "HelpTwitter" })
        EXPECT_TRUE(menuMain::Instance().Perform(QLatin1String(name)));
    using namespace ApplicationMenuHandlers::Pages;
    EXPECT_EQ(Opened, (QStringList { Support(), Home(), FreeFonts(), Facebook(), Twitter() }));
    EXPECT_TRUE(Support().startsWith(QStringLiteral(TARNWICK_WEBSITE)));

    bool asked = false;
    // Becomes true only for the exact arguments true, 0 and an empty name.
    Shell::Hooks().ShowInteractiveBugReporter
        = [&](bool hide, int id, const QString& name) { asked = hide && id == 0 && name.isEmpty(); };
    // Perform runs the handler even though this item is invisible in the menu.
    menuMain::Instance().Perform("HelpReportaBug");
    EXPECT_TRUE(asked);
}

// Declared last in this file: the removal lasts for the process.
TEST_F(MenuTest, AfterCheckForUpdatesIsRemovedItsAccessorAnswersNilAndThePassGoesOn)
{
    menuMain::Instance().RemoveItem("HelpCheckforUpdates");
    EXPECT_EQ(HelpCheckforUpdates(), nullptr);
    menuMain::Instance().RunEnablePass(true);
    // About being enabled shows that the pass got past the missing item.
    EXPECT_TRUE(HelpAbout()->isEnabled());
}

} // namespace
