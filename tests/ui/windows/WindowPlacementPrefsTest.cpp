/*
 * Checks how a window's placement, toolbar state and last panel are saved under a preferences key
 * and read back. Each test writes through SetPrefsValue or puts a raw dictionary into the store,
 * then compares the record read back as one line of text. The store has to be loaded before use,
 * which the fixture does for each of its tests.
 */
#include "ui/windows/WindowPlacementPrefs.h"
#include "foundation/CorePreferences.h"
#include "graphics/ui/InWindowDialogs.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowToolbarVBK.h"
#include "ui/windows/WindowVBK.h"

#include <gtest/gtest.h>

namespace {

// Its answers for visibility, mode and size all differ from the defaults of 1, so a saved record
// shows whether the toolbar was asked.
class HiddenToolbar : public QObject, public WindowToolbarVBK
{
public:
    using QObject::QObject;
    bool Visible() const override { return false; }
    void SetVisible(bool) override { }
    bool IsCustomizable() const override { return false; }
    void ShowCustomizationSheet() override { }
    int ViewMode() const override { return 2; }
    int ViewSize() const override { return 0; }
};

class WindowPlacementPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override { CorePreferences::Load(); }
    void TearDown() override
    {
        // The entry is removed while the store is still loaded; after the reset there would be no
        // loaded store to remove it from.
        CorePreferences::SetPrefsDictionaryValue(kKey, std::nullopt);
        CorePreferences::ResetForTests();
    }
    static inline const QString kKey = QStringLiteral("WindowTest");
};

// Puts the whole record into one text, so a single comparison covers every field and a failure
// shows them all. Unsaved geometry appears as empty places between the commas.
std::string describe(const WindowPrefs& p)
{
    return QStringLiteral("%1,%2,%3,%4 visible %5 mode %6 size %7 panel %8")
        .arg(p.Top, p.Left, p.Width, p.Height)
        .arg(p.ToolbarVisible)
        .arg(p.ToolbarViewMode)
        .arg(p.ToolbarViewSize)
        .arg(p.LastPanel)
        .toStdString();
}

// What a read gives when nothing usable is stored. The toolbar values are 1 here, unlike in a
// newly made WindowPrefs, where they are 0.
const std::string kDefaults = ",,, visible 1 mode 1 size 1 panel 0";

TEST_F(WindowPlacementPrefsTest, WriteAndReadBack)
{
    WindowVBK window;
    window.setGeometry(-5, 120, 300, 200);
    // The toolbar is handed over only as a child of the window, which also deletes it.
    new HiddenToolbar(&window);
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, -1);
    // Top comes before left, so the geometry -5, 120 reads back as "120,-5".
    EXPECT_EQ(
        describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), "120,-5,300,200 visible 0 mode 2 size 0 panel -1");

    // The types in the store matter too: geometry is kept as text, the toolbar's visibility as a
    // real bool.
    const Dictionary stored = CorePreferences::GetPrefsDictionaryValue(kKey).value();
    EXPECT_EQ(stored.Value("Width").typeId(), QMetaType::QString);
    EXPECT_EQ(stored.Value("ToolbarVisible").typeId(), QMetaType::Bool);
}

TEST_F(WindowPlacementPrefsTest, MinimisedWindowWithoutToolbarReplacesTheGeometryWithNothing)
{
    WindowVBK window;
    window.setGeometry(10, 50, 300, 200);
    // A full record is saved first, so the empty geometry below shows that old values were
    // replaced and not merely missing.
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, 3);
    window.showMinimized();
    ASSERT_TRUE(window.IsMinimizedVBK());
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, 0);
    EXPECT_EQ(describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), kDefaults);
    // Without a window nothing is stored: the panel 4 never shows up in the record.
    WindowPlacementPrefs::SetPrefsValue(nullptr, kKey, 4);
    EXPECT_EQ(describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), kDefaults);
}

// Where the compositor places windows the program's idea of a window's place is no place at all: the size is saved,
// and the place saved where it was known stays; with none known, none is saved.
TEST_F(WindowPlacementPrefsTest, WhereWindowsCannotBePlacedOnlyTheSizeIsSaved)
{
    WindowVBK window;
    window.setGeometry(40, 60, 300, 200);
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, 0);
    // Until the end of the test, windows count as ones the program cannot place. The save before
    // it is what leaves 60, 40 as the known place.
    const ScopedWindowPlacing compositorPlaces([] { return false; });
    window.setGeometry(0, 0, 500, 400);
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, 0);
    EXPECT_EQ(
        describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), "60,40,500,400 visible 1 mode 1 size 1 panel 0");

    // With the record gone there is no earlier place to keep, so top and left stay empty.
    CorePreferences::SetPrefsDictionaryValue(kKey, std::nullopt);
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, 0);
    EXPECT_EQ(describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), ",,500,400 visible 1 mode 1 size 1 panel 0");
}

TEST_F(WindowPlacementPrefsTest, UnusableValuesReadAsDefaults)
{
    const auto dict = [](std::initializer_list<std::pair<const char*, QVariant>> entries) {
        Dictionary d;
        for (const auto& [key, value] : entries)
            d.SetValue(QString::fromLatin1(key), value);
        return d;
    };
    Dictionary nested = dict({ { "x", 1 } });
    // Numbers must be whole and in range: "12.5", "1e9" and 2.5 are refused, as are a width of 0,
    // a negative height and a left beyond an int. The last case shows what is accepted: a number
    // instead of text, 480.0 as a whole number, spaces around the digits and a negative left.
    const std::pair<Dictionary, std::string> cases[] = {
        { dict({ { "Width", "abc" }, { "Height", "-50" }, { "Top", "12.5" }, { "Left", QVariant::fromValue(nested) } }),
            kDefaults },
        { dict({ { "Width", "0" }, { "Height", "1e9" }, { "Top", " 7x" }, { "Left", "99999999999" } }), kDefaults },
        { dict({ { "ToolbarViewMode", "x" }, { "ToolbarViewSize", 2.5 }, { "ToolbarVisible", "yes" },
              { "LastPanel", QVariant::fromValue(nested) } }),
            kDefaults },
        { dict({ { "Width", 640 }, { "Height", 480.0 }, { "Top", " 30 " }, { "Left", "-20" }, { "LastPanel", 2 } }),
            "30,-20,640,480 visible 1 mode 1 size 1 panel 2" },
    };
    for (const auto& [stored, expected] : cases) {
        CorePreferences::SetPrefsDictionaryValue(kKey, stored);
        EXPECT_EQ(describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), expected);
    }

    // Here the entry itself has the wrong type, not just a value inside it.
    CorePreferences::SetPrefsValue(kKey, QStringLiteral("not a dictionary"));
    EXPECT_EQ(describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), kDefaults);
}

TEST_F(WindowPlacementPrefsTest, ReadBeforeTheStoreIsLoadedGivesDefaults)
{
    WindowVBK window;
    window.setGeometry(10, 50, 300, 200);
    WindowPlacementPrefs::SetPrefsValue(&window, kKey, 3);
    // Unloads the store after a save, so the panel 3 would show if the read still reached the old
    // record.
    CorePreferences::ResetForTests();
    EXPECT_EQ(describe(WindowPlacementPrefs::GetPrefsWindowValue(kKey)), kDefaults);
    // Loaded again because TearDown still writes to the store.
    CorePreferences::Load();
}

TEST(WindowPrefs, NewRecordIsEmpty)
{
    const WindowPrefs prefs;
    EXPECT_EQ(describe(prefs), ",,, visible 0 mode 0 size 0 panel 0");
}

} // namespace
