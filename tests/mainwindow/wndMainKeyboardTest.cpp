// The main window with the keyboard alone: where the focus starts, what Tab reaches, and the list's keys.
#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "files/SmartFolderItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "support/gui/GuiSeams.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/controls/TexturedButtonVBK.h"

#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

using namespace SourceImages;

namespace {

class MainWindowKeys : public MainWindowFixture
{
protected:
    wndMain* shownAndActive()
    {
        wndMain* window = NewMainWindow();
        GuiTestKit::ShowAndWait(window);
        window->activateWindow();
        EXPECT_TRUE(GuiTestKit::WaitFor([window] { return window->focusWidget() != nullptr; }));
        return window;
    }

    // Every control Tab stops on, once round from the one with the focus.
    static QList<QWidget*> tabRound(wndMain* window)
    {
        QList<QWidget*> stops;
        QWidget* start = window->focusWidget();
        for (int tab = 0; tab < 100; ++tab) {
            GuiTestKit::Key(window->focusWidget(), Qt::Key_Tab);
            if (window->focusWidget() == start)
                break;
            stops << window->focusWidget();
        }
        return stops;
    }
};

} // namespace

// The window opens with the focus on its content's first control, the image list; from there Tab reaches every page
// button, the live-preview switch and the zoom slider, and passes over the pages not shown.
TEST_F(MainWindowKeys, TheFocusStartsOnTheListAndTabReachesThePageButtonsAndThePreviewBar)
{
    wndMain* window = shownAndActive();
    EXPECT_EQ(window->focusWidget(), window->lstFiles());
    const QList<QWidget*> stops = tabRound(window);
    for (CustomBevelButtonVBK* page : window->PageButtons())
        EXPECT_TRUE(stops.contains(page)) << page->objectName().toStdString();
    for (QWidget* control : std::initializer_list<QWidget*> { window->chkLivePreview(), window->sldZoom(),
             window->btnFitWithinView(), window->btnActualSize(), window->chkScaleWidth() })
        EXPECT_TRUE(stops.contains(control)) << control->objectName().toStdString();
    EXPECT_FALSE(stops.contains(window->chkCrop())) << "a page not shown";
    EXPECT_LT(stops.indexOf(window->cvsPageOther()), stops.indexOf(window->chkScaleWidth()))
        << "the page buttons come before the page";
    // The size menu's button beside the two size rows is the next stop after the second of them.
    EXPECT_EQ(stops.indexOf(window->btnSizePresets()), stops.indexOf(window->txtScaleHeight()) + 1);
}

// A setting on another page, and the preview's own controls, by keys alone.
TEST_F(MainWindowKeys, SpaceSwitchesPagesAndThePreviewAndTheArrowsZoom)
{
    wndMain* window = shownAndActive();
    window->cvsPageCrop()->setFocus(Qt::TabFocusReason);
    GuiTestKit::Key(window->cvsPageCrop(), Qt::Key_Space);
    EXPECT_EQ(window->panMain()->currentIndex(), 2);
    EXPECT_TRUE(window->cvsPageCrop()->Value());
    window->cvsPageOther()->setFocus(Qt::TabFocusReason);
    GuiTestKit::Key(window->cvsPageOther(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), window->chkCrop()) << "the page shown follows the page buttons";
    GuiTestKit::Key(window->chkCrop(), Qt::Key_Space);
    EXPECT_TRUE(window->Binding().xPresetRef()->CropEnable);

    window->chkLivePreview()->setFocus(Qt::TabFocusReason);
    GuiTestKit::Key(window->chkLivePreview(), Qt::Key_Space);
    EXPECT_TRUE(window->chkLivePreview()->Value());
    EXPECT_EQ(window->lblPreviewStatus()->text(), "On");
    GuiTestKit::Key(window->chkLivePreview(), Qt::Key_Return);
    EXPECT_EQ(window->lblPreviewStatus()->text(), "Off");
    GuiTestKit::Key(window->chkLivePreview(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->lblPreviewStatus()->text(), "On");
    window->sldZoom()->setFocus(Qt::TabFocusReason);
    GuiTestKit::Key(window->sldZoom(), Qt::Key_Left);
    EXPECT_EQ(window->sldZoom()->Value(), 99);
}

// The size menu's button opens its menu on Space and Return, as a person pressing a focused button expects.
TEST_F(MainWindowKeys, TheSizeMenuOpensOnSpaceAndReturn)
{
    wndMain* window = shownAndActive();
    GuiTestKit::PopupMenus menus(QStringLiteral("Full Screen (4:3)"));
    window->btnSizePresets()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window->btnSizePresets()->hasFocus());
    GuiTestKit::Key(window->btnSizePresets(), Qt::Key_Return);
    GuiTestKit::Key(window->btnSizePresets(), Qt::Key_Space);
    EXPECT_EQ(menus.Shown().size(), 2);
}

// Type-ahead finds a row by the name it shows.
TEST_F(MainWindowKeys, TypeAheadSelectsTheRowWhoseNameIsTyped)
{
    TestSupport::TempDir folder;
    wndMain* window = shownAndActive();
    for (const char* name : { "apple.png", "banana.png", "cherry.png" })
        window->AddNewItem(FolderItem(WritePng(QDir(folder.path()), QLatin1String(name))));
    ASSERT_TRUE(WaitForIntake(window));
    ASSERT_EQ(window->lstFiles()->ListCount(), 3);
    window->lstFiles()->setFocus();
    GuiTestKit::Type(window->lstFiles(), "ch");
    const int row = window->lstFiles()->ListIndex();
    ASSERT_NE(row, -1);
    EXPECT_EQ(window->lstFiles()->SelCount(), 1);
    const auto item = SourceRow::Item(window->lstFiles()->RowTag(row));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->Item->GetLastFound().displayName.startsWith("cherry"));
}
