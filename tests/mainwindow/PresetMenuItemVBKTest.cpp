/*
 * Drives the preset menu the way a user would and checks the results in three places: the preset
 * list in memory, the saved preferences and the preset a main window is bound to. A test fills the
 * list, builds the menu with CreateMenu, then runs an entry found by its tag, such as "Load:"
 * followed by a preset's UID. In these tests Action returns false for a command that was carried
 * out or opened its dialog, and true for a refused one. Creating and renaming finish only in the
 * name dialog, so those tests go on to find that dialog and click its buttons.
 */
#include "MainWindowFixture.h"

#include "job/CoreEngine.h"
#include "mainwindow/PresetMenuItemVBK.h"
#include "mainwindow/wndSetPresetName.h"
#include "platform/SystemBeep.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/TextFieldUndo.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>

namespace {

// Tests write this preference before building a menu or window to choose the checked preset, and
// read it back after a command to see which preset became current.
const QString kCurrent = QStringLiteral("CurrentPresetUID");

class Presets : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The callback captures this fixture, so the object holding it must not outlive the test.
        m_beep.emplace([this] { ++beeps; });
    }
    void TearDown() override
    {
        // Dropped before any window is deleted, so that nothing during the cleanup calls back into
        // the fixture.
        m_beep.reset();
        // Dialogs opened by a menu entry are not registered with the base fixture, so they are
        // deleted here. A dialog that was also tracked is not deleted twice: the base keeps
        // QPointers, which become null when their widget goes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<wndSetPresetName*>(w))
                delete w;
        MainWindowFixture::TearDown();
    }

    // Appends to the list in memory only; it neither saves nor makes the preset current. The
    // returned reference shares the stored object, so a test that changes a setting through it
    // changes the preset in the list.
    static TWSettingsRef addPreset(const QString& name)
    {
        auto preset = std::make_shared<TWSettings>();
        preset->Name = name;
        preset->UniqueID = CoreEngine::GenerateNewPresetUID();
        LocalPreferences::MainPresets.append(preset);
        return preset;
    }

    // The menu as the user sees it: each entry's text, "+" for a checked one, children in brackets.
    static QStringList describe(const QMenu& menu)
    {
        QStringList entries;
        for (QAction* item : menu.actions()) {
            // A separator is written as "-" whatever text it carries. The check mark comes before
            // the brackets, so a checked entry with two children reads "Default
            // Preset+[Load,Duplicate]".
            QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
            if (item->isChecked())
                text += u'+';
            if (item->menu())
                text += u'[' + describe(*item->menu()).join(u',') + u']';
            entries << text;
        }
        return entries;
    }

    // Chooses the entry whose tag is given, as the user would.
    static bool choose(QMenu& menu, const QString& tag)
    {
        // The search is recursive, so it also reaches the commands inside each preset's submenu
        // without opening it. The whole tag must match, including the case of the UID.
        for (QAction* item : menu.findChildren<QAction*>())
            if (auto* entry = qobject_cast<PresetMenuItemVBK*>(item); entry && entry->data().toString() == tag)
                return entry->Action();
        ADD_FAILURE() << "no entry " << tag.toStdString();
        // The same value as a refused entry, so a caller expecting success fails here as well.
        return true;
    }

    static wndSetPresetName* openDialog()
    {
        // A dialog that has been closed but not yet deleted is still a top-level widget; testing
        // visibility keeps it from being taken for the open one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<wndSetPresetName*>(w); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    wndMain* shownMainWindow()
    {
        wndMain* window = NewMainWindow();
        GuiTestKit::ShowAndWait(window);
        return window;
    }

    int beeps = 0;

private:
    // Optional, so that it can be created after the base SetUp and removed before the base
    // TearDown.
    std::optional<ScopedBeep> m_beep;
};

// What describe gives for the submenu of a stored preset. The default preset's submenu has only
// Load and Duplicate.
const QString kPresetCommands = QStringLiteral("[Load,Duplicate,Rename,-,Reset,Delete]");

} // namespace

TEST_F(Presets, WithNoPresetsTheMenuOffersCreateAndTheDefaultPreset)
{
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    EXPECT_EQ(describe(menu), QStringList({ "Create New Preset...", "-", "Default Preset+[Load,Duplicate]" }));
}

TEST_F(Presets, PresetsAreListedByNameAndTheCurrentOneIsChecked)
{
    // Added out of alphabetical order, so that a menu in insertion order would fail.
    addPreset("Zebra");
    const TWSettingsRef middle = addPreset("Mango");
    addPreset("Apple");
    CorePreferences::SetPrefsValue(kCurrent, middle->UniqueID.toLower()); // identities compare without case
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    PresetMenuItemVBK::CreateMenu(&menu); // rebuilding replaces every entry
    EXPECT_EQ(describe(menu),
        QStringList({ "Create New Preset...", "-", "Default Preset[Load,Duplicate]", "-", "Apple" + kPresetCommands,
            "Mango+" + kPresetCommands, "Zebra" + kPresetCommands }));
}

TEST_F(Presets, LoadMakesThePresetCurrentAndReloadsTheMainWindow)
{
    const TWSettingsRef preset = addPreset("Web");
    // The window is already open when the entry runs, so a changed binding shows that the command
    // reloaded it.
    wndMain* window = shownMainWindow();
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    EXPECT_FALSE(choose(menu, "Load:" + preset->UniqueID));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), preset->UniqueID);
    // Compares shared pointers: the window must hold the stored preset itself, not an equal copy.
    EXPECT_EQ(window->Binding().xPresetRef(), preset);

    PresetMenuItemVBK::CreateMenu(&menu);
    EXPECT_EQ(describe(menu).last(), "Web+" + kPresetCommands);
    EXPECT_FALSE(choose(menu, "Load:Default"));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), "");
    EXPECT_EQ(window->Binding().xPresetRef(), LocalPreferences::DefaultPreset);
    PresetMenuItemVBK::CreateMenu(&menu);
    // Index 2, after the create entry and the first separator.
    EXPECT_EQ(describe(menu)[2], "Default Preset+[Load,Duplicate]");
}

TEST_F(Presets, DuplicateCopiesTheSettingsUnderANewIdentityAndSaves)
{
    const TWSettingsRef original = addPreset("Print");
    original->NewFormatJPEGJPEGQuality = 42;
    wndMain* window = shownMainWindow();
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    EXPECT_FALSE(choose(menu, "Duplicate:" + original->UniqueID));
    EXPECT_FALSE(choose(menu, "Duplicate:Default"));
    // The original and two copies. Copies go to the end of the list, so index 1 comes from "Print"
    // and index 2 from the default preset.
    ASSERT_EQ(LocalPreferences::MainPresets.size(), 3);
    const TWSettingsRef copy = LocalPreferences::MainPresets[1];
    EXPECT_EQ(copy->Name, "Print copy");
    EXPECT_EQ(copy->NewFormatJPEGJPEGQuality, 42);
    EXPECT_NE(copy->UniqueID, original->UniqueID);
    EXPECT_EQ(LocalPreferences::MainPresets[2]->Name, " copy"); // the default preset has no name
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), LocalPreferences::MainPresets[2]->UniqueID);
    EXPECT_EQ(window->Binding().xPresetRef(), LocalPreferences::MainPresets[2]);
    // Read from the preferences rather than the list, which shows that the copies were also saved.
    EXPECT_EQ(CorePreferences::GetPrefsDictionariesValue(QStringLiteral("MainPresets")).size(), 3);
}

TEST_F(Presets, DeletingTheCurrentPresetFallsBackToTheDefaultPreset)
{
    const TWSettingsRef kept = addPreset("Kept");
    const TWSettingsRef current = addPreset("Current");
    CorePreferences::SetPrefsValue(kCurrent, current->UniqueID);
    wndMain* window = shownMainWindow();
    ASSERT_EQ(window->Binding().xPresetRef(), current);
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);

    // Deleting a preset that is not current must leave both the preference and the window's
    // binding alone.
    EXPECT_FALSE(choose(menu, "Delete:" + kept->UniqueID));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), current->UniqueID);
    EXPECT_EQ(window->Binding().xPresetRef(), current);

    EXPECT_FALSE(choose(menu, "Delete:" + current->UniqueID));
    EXPECT_TRUE(LocalPreferences::MainPresets.isEmpty());
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), "");
    EXPECT_EQ(window->Binding().xPresetRef(), LocalPreferences::DefaultPreset);
    EXPECT_EQ(CoreEngine::GetCurrentPreset(), LocalPreferences::DefaultPreset);
    EXPECT_EQ(beeps, 0);
}

TEST_F(Presets, ResetGivesDefaultSettingsAndKeepsNameAndIdentity)
{
    const TWSettingsRef preset = addPreset("Tuned");
    const QString uid = preset->UniqueID;
    preset->NewFormatJPEGJPEGQuality = 12;
    // The opposite of the default, so the reset has something to undo whatever the default is.
    preset->OrientationFlipHoriz = !TWSettings().OrientationFlipHoriz;
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    EXPECT_FALSE(choose(menu, "Reset:" + uid));
    // Read through the reference taken before the reset, so the stored object must be changed in
    // place; putting a new object in the list would fail here.
    EXPECT_EQ(preset->NewFormatJPEGJPEGQuality, TWSettings().NewFormatJPEGJPEGQuality);
    EXPECT_EQ(preset->OrientationFlipHoriz, TWSettings().OrientationFlipHoriz);
    EXPECT_EQ(preset->Name, "Tuned");
    EXPECT_EQ(preset->UniqueID, uid);
}

TEST_F(Presets, RefusedEntriesChangeNothing)
{
    addPreset("Only");
    struct Refused
    {
        QString tag;
        int beeps;
    };
    const Refused table[] = { { "", 0 }, { "Nonsense", 1 }, { "Explode:Default", 1 }, { "Delete:", 0 } };
    for (const Refused& r : table) {
        // The counter runs for the whole test, so it is cleared for each row.
        beeps = 0;
        PresetMenuItemVBK entry;
        entry.setData(r.tag);
        EXPECT_TRUE(entry.Action()) << r.tag.toStdString();
        EXPECT_EQ(beeps, r.beeps) << r.tag.toStdString();
        EXPECT_EQ(LocalPreferences::MainPresets.size(), 1);
    }
}

TEST_F(Presets, CreatingThroughTheNameDialogAddsADefaultPresetAndReloadsTheWindow)
{
    const TWSettingsRef other = addPreset("Other");
    // A value that would show up in the new preset if it were copied from the current one.
    other->NewFormatJPEGJPEGQuality = 5;
    CorePreferences::SetPrefsValue(kCurrent, other->UniqueID);
    wndMain* window = shownMainWindow();
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    // Action returns while the dialog is still open; the click on its OK button below completes
    // the creation.
    EXPECT_FALSE(choose(menu, "MENU_CREATE_NEW_PRESET"));
    wndSetPresetName* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtName()->text(), "new preset");
    EXPECT_EQ(dialog->btnOK()->text(), "Create");
    dialog->btnOK()->click();

    ASSERT_EQ(LocalPreferences::MainPresets.size(), 2);
    const TWSettingsRef created = LocalPreferences::MainPresets.last();
    EXPECT_EQ(created->Name, "new preset");
    EXPECT_EQ(
        created->NewFormatJPEGJPEGQuality, TWSettings().NewFormatJPEGJPEGQuality); // defaults, not the current preset's
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), created->UniqueID);
    EXPECT_EQ(window->Binding().xPresetRef(), created);
    EXPECT_EQ(CorePreferences::GetPrefsDictionariesValue(QStringLiteral("MainPresets")).size(), 2);
    // The dialog may take a moment to go after the click, hence the wait.
    EXPECT_TRUE(GuiTestKit::WaitFor([] { return openDialog() == nullptr; }));
}

TEST_F(Presets, RenamingChangesOnlyTheName)
{
    const TWSettingsRef preset = addPreset("Old");
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);
    EXPECT_FALSE(choose(menu, "Rename:" + preset->UniqueID));
    wndSetPresetName* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtName()->text(), "Old");
    EXPECT_EQ(dialog->btnOK()->text(), "Rename");
    dialog->txtName()->setText(" "); // a single blank is a name
    dialog->btnOK()->click();
    EXPECT_EQ(preset->Name, " ");
    EXPECT_EQ(LocalPreferences::MainPresets.size(), 1);
    // Renaming a preset does not make it current.
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), "");
}

TEST_F(Presets, TheNameDialogRefusesAnEmptyNameWithABeepAndCancelChangesNothing)
{
    auto* dialog = new wndSetPresetName;
    Track(dialog);
    dialog->Show(true);
    dialog->txtName()->clear();
    dialog->btnOK()->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(LocalPreferences::MainPresets.isEmpty());

    // Escape acts as Cancel, even with the name left empty.
    GuiTestKit::Key(dialog->txtName(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(LocalPreferences::MainPresets.isEmpty());
}

TEST_F(Presets, ReturnInTheNameDialogConfirms)
{
    auto* dialog = new wndSetPresetName;
    Track(dialog);
    dialog->Show(true);
    dialog->txtName()->setText("Typed");
    GuiTestKit::Key(dialog->txtName(), Qt::Key_Return);
    ASSERT_EQ(LocalPreferences::MainPresets.size(), 1);
    EXPECT_EQ(LocalPreferences::MainPresets[0]->Name, "Typed");
}

// The name opens selected: what the person types replaces it, for a new preset and for a rename alike.
TEST_F(Presets, TypingInTheNameDialogReplacesTheProposedName)
{
    const TWSettingsRef preset = addPreset("Old");
    for (const QString& tag : { QStringLiteral("MENU_CREATE_NEW_PRESET"), "Rename:" + preset->UniqueID }) {
        SCOPED_TRACE(tag.toStdString());
        QMenu menu;
        PresetMenuItemVBK::CreateMenu(&menu);
        EXPECT_FALSE(choose(menu, tag));
        wndSetPresetName* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        Track(dialog);
        dialog->activateWindow();
        // Typed keys need the focus, and the window system may grant activation late.
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return dialog->txtName()->hasFocus(); }));
        GuiTestKit::Type(dialog->txtName(), "Web");
        EXPECT_EQ(dialog->txtName()->text(), "Web");
        dialog->btnCancel()->click();
        // The next pass looks up the dialog again, so this one must be gone first or it could be
        // found in its place.
        ASSERT_TRUE(GuiTestKit::WaitFor([] { return openDialog() == nullptr; }));
    }
}

// The menu draws as the toolkit's own plain menu of the same entries: its separators without a stray "-" beside
// their lines, a check mark beside the current preset and no empty box beside the others.
TEST_F(Presets, TheMenuDrawsPlainSeparatorsAndNoEmptyCheckBoxes)
{
    const TWSettingsRef current = addPreset("Mango");
    addPreset("Apple");
    CorePreferences::SetPrefsValue(kCurrent, current->UniqueID);
    QMenu menu;
    PresetMenuItemVBK::CreateMenu(&menu);

    QMenu plain;
    plain.addAction(QStringLiteral("Create New Preset..."));
    plain.addSeparator();
    const auto entry = [&](const QString& text, bool checked) {
        // The submenus stay empty: they are there so that each row draws its submenu arrow.
        QAction* item = plain.addMenu(new QMenu(text, &plain));
        // Only the checked entry is checkable, since a checkable one left unchecked would draw an
        // empty box. This must come before setChecked, which has no effect on an action that is
        // not checkable.
        item->setCheckable(checked);
        item->setChecked(checked);
    };
    entry(QStringLiteral("Default Preset"), false);
    plain.addSeparator();
    entry(QStringLiteral("Apple"), false);
    entry(QStringLiteral("Mango"), true);

    // Neither menu is popped up, so each is given its preferred size by hand. Equal sizes are
    // required before the images are compared.
    for (QMenu* m : { &menu, &plain })
        m->resize(m->sizeHint());
    ASSERT_EQ(menu.size(), plain.size());
    EXPECT_EQ(GuiTestKit::Grab(&menu), GuiTestKit::Grab(&plain));
}
