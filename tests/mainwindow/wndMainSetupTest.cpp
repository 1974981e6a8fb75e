/*
 * Checks the state a main window opens in, what it stores on closing, and what closing does to
 * running work. Preferences carry data from one window to the next: a test writes them, or closes
 * a window that does, and then makes a new window to see what it reads. The helpers turn the page
 * buttons and the popup rows into plain values that can be compared in one step. The last test
 * drives the intake threads by hand, so that the window closes with some started and others not.
 */
#include "MainWindowFixture.h"

#include "job/ThreadAddItem.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/windows/WindowPlacementPrefs.h"

#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using WindowSetUp = MainWindowFixture;

// Replaces the whole WindowMain record, so a page stored by an earlier call cannot linger. Without
// a page the record still exists and holds a width, which tests a missing LastPanel key and not a
// missing record.
void storeLastPanel(std::optional<int> page)
{
    Dictionary record;
    record.SetValue(QStringLiteral("Width"), QStringLiteral("650"));
    if (page)
        record.SetValue(QStringLiteral("LastPanel"), *page);
    CorePreferences::SetPrefsDictionaryValue(QStringLiteral("WindowMain"), record);
}

// Returns the index of the one pressed button, -1 if none is pressed and -2 if several are.
// Neither negative value is a page index, so a comparison with the expected page fails in both
// cases.
int pressedPage(const wndMain* window)
{
    int pressed = -1;
    const auto buttons = window->PageButtons();
    for (std::size_t page = 0; page < buttons.size(); ++page) {
        if (!buttons[page]->Value())
            continue;
        if (pressed != -1)
            return -2; // more than one
        pressed = int(page);
    }
    return pressed;
}

// Writes each row as "text=tag". A row without item data is taken for a separator and becomes "-",
// so the lists below also pin where the separators stand.
QStringList rows(const PopupMenuVBK* popup)
{
    QStringList texts;
    for (int row = 0; row < popup->count(); ++row)
        texts << (popup->itemData(row).isValid()
                ? QStringLiteral("%1=%2").arg(popup->itemText(row)).arg(popup->itemData(row).toInt())
                : QStringLiteral("-"));
    return texts;
}

} // namespace

TEST_F(WindowSetUp, OpensOnTheStoredPageLimitedToTheSixPages)
{
    // Pairs of stored and shown page: 9 is limited to the last page, 5, and -2 to the first, 0;
    // with nothing stored the window opens on 0.
    const std::pair<std::optional<int>, int> table[] = { { 3, 3 }, { 9, 5 }, { -2, 0 }, { std::nullopt, 0 }, { 5, 5 } };
    for (const auto& [stored, shown] : table) {
        storeLastPanel(stored);
        wndMain* window = NewMainWindow();
        EXPECT_EQ(window->panMain()->currentIndex(), shown) << stored.value_or(-99);
        EXPECT_EQ(pressedPage(window), shown) << stored.value_or(-99);
    }
}

TEST_F(WindowSetUp, PageButtonsSwitchPagesWithExactlyOnePressed)
{
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    const auto buttons = window->PageButtons();
    // The repeated 3 clicks a button that is already pressed, which must stay pressed and keep its
    // page.
    for (int page : { 3, 3, 0, 5, 1, 4, 2, 0 }) {
        CustomBevelButtonVBK* button = buttons[std::size_t(page)];
        GuiTestKit::Enter(button, button->rect().center());
        GuiTestKit::Click(button, button->rect().center());
        GuiTestKit::Leave(button);
        EXPECT_EQ(window->panMain()->currentIndex(), page);
        EXPECT_EQ(pressedPage(window), page);
    }
}

TEST_F(WindowSetUp, FillsThePopupsWithNoRowChosen)
{
    wndMain* window = NewMainWindow();
    const QStringList rename = { "None=0", "-", "Counter=1", "Index=2", "-", "Hour=3", "Minute=4", "Second=5", "Time=6",
        "-", "Date=7", "Day=8", "Month=9", "Year=10" };
    // Tags are neither row numbers nor shared between popups: "Pixels" is in row 0 with tag 2
    // here, but has tag 1 in the crop popup. Code that selects a row has to go by the tag of that
    // popup.
    EXPECT_EQ(rows(window->popScalingUnits()), QStringList({ "Pixels=2", "Maximum Pixels=1", "Percentage=0" }));
    EXPECT_EQ(rows(window->popCropMode()), QStringList({ "Pixels=1", "Percentage=0" }));
    EXPECT_EQ(rows(window->popNewImageFormat()),
        QStringList(
            { "Unchanged=0", "GIF=3", "JPEG=2", "PNG=1", "TIFF=4", "-", "Bitmap=7", "JPEG-2000=11", "MacPaint=9",
                "Mac Picture=6", "Photoshop=5", "QuickTime Image=12", "Silicon Graphics Image=8", "Targa=10" }));
    EXPECT_EQ(rows(window->popRenamePrependage()), rename);
    EXPECT_EQ(rows(window->popRenameAppendage()), rename);
    EXPECT_FALSE(window->Binding().AssigningValues());
    EXPECT_EQ(window->Binding().xPresetRef(), LocalPreferences::DefaultPreset);
}

TEST_F(WindowSetUp, LivePreviewSwitchFollowsThePreference)
{
    wndMain* off = NewMainWindow();
    EXPECT_FALSE(off->chkLivePreview()->Value());
    EXPECT_EQ(off->lblPreviewStatus()->text(), "Off");
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(QStringLiteral("LivePreview")));

    // Set before the second window is made, since that window must pick the value up as it opens.
    CorePreferences::SetPrefsValue(QStringLiteral("LivePreview"), true);
    wndMain* on = NewMainWindow();
    EXPECT_TRUE(on->chkLivePreview()->Value());
    EXPECT_EQ(on->lblPreviewStatus()->text(), "On");
}

TEST_F(WindowSetUp, ClosingStoresThePageAndTheNextWindowOpensOnIt)
{
    wndMain* first = NewMainWindow();
    GuiTestKit::ShowAndWait(first);
    first->cvsPageEffects_Action();
    first->close();
    EXPECT_EQ(WindowPlacementPrefs::GetPrefsWindowValue(QStringLiteral("WindowMain")).LastPanel, 4);
    wndMain* second = NewMainWindow();
    EXPECT_EQ(second->panMain()->currentIndex(), 4);
    EXPECT_EQ(pressedPage(second), 4);

    GuiTestKit::ShowAndWait(second);
    second->cvsPageLayout_Action();
    second->close();
    // Closing on this page leaves the LastPanel key out of the record, and a record without it
    // opens on page 0. The record itself must still exist, as it is dereferenced here.
    EXPECT_FALSE(
        CorePreferences::GetPrefsDictionaryValue(QStringLiteral("WindowMain"))->HasKey(QStringLiteral("LastPanel")));
}

TEST_F(WindowSetUp, PaintsTheDividerAlongTheListsRightEdge)
{
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    const QColor divider(0xA6, 0xA6, 0xA6);
    for (int wider : { 0, 100 }) {
        window->resize(window->minimumSize() + QSize(wider, 0));
        const QImage shot = GuiTestKit::Grab(window->Content());
        // The divider moves with the window's width: x is 195 at the minimum width and 295 when
        // the window is 100 wider.
        for (int y : { 300, 450, 599 })
            EXPECT_EQ(GuiTestKit::PixelAt(shot, QPoint(195 + wider, y)), divider) << wider << "," << y;
    }
}

// Two intake threads running and three waiting to start: closing stops them all and no row arrives afterwards.
TEST_F(WindowSetUp, ClosingKillsEveryIntakeThreadAndStopsItsTimer)
{
    QTemporaryDir folder;
    // Forty files for each worker to go through make it likely that closing finds the started ones
    // still at work.
    for (int i = 0; i < 40; ++i) {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("%1.png").arg(i))));
    }
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    for (int i = 0; i < 5; ++i)
        window->AddNewItem(FolderItem(folder.path()));
    window->tmrThreadCheckAdd()->stop(); // the test starts the threads itself
    // Holds its own list of shared pointers, so the workers can still be examined after closing
    // has emptied the window's list.
    const QList<std::shared_ptr<ThreadAddItem>> workers = window->Intake().xThreadAddItems();
    workers[0]->Run();
    workers[1]->Run();
    // Running again before the close, so that finding it inactive afterwards shows that closing
    // stopped it.
    window->tmrThreadCheckAdd()->start();
    // Becomes null when the window is deleted, which tells whether the window may still be read
    // after close().
    QPointer<wndMain> guard(window);
    window->close();
    EXPECT_TRUE(workers[0]->Killed());
    EXPECT_TRUE(workers[1]->Killed());
    // Covers the three workers that were never run as well: none of them may have been started by
    // the close.
    for (const auto& worker : workers)
        EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);
    ASSERT_TRUE(guard); // deleted later, once control returns to the event loop
    EXPECT_TRUE(window->Intake().xThreadAddItems().isEmpty());
    EXPECT_FALSE(window->tmrThreadCheckAdd()->isActive());
    EXPECT_EQ(window->lstFiles()->ListCount(), 0);
}
