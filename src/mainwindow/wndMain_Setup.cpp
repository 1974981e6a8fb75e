/*
 * Prepares the main window's controls, switches its settings pages and puts things away on
 * closing. ConfigureControls restores the page, fills the pop-ups and only then loads the current
 * preset, whose values choose among rows that must already exist. The page buttons go through
 * ShowPage, which just sets the index of panMain; panMain_Change sets the buttons from the index
 * shown.
 */
#include "mainwindow/wndMain.h"

#include "engine/ThreadProcessImage.h"
#include "foundation/CorePreferences.h"
#include "graphics/Graphics.h"
#include "job/CoreEngine.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/windows/WindowPlacementPrefs.h"

#include <QStackedWidget>
#include <QTimer>

namespace {

const QString kWindowKey = QStringLiteral("WindowMain");

// One row of a settings pop-up: its text and the preset value it stands for; an empty text is a separator.
struct PopupRow
{
    const char* text;
    int tag;
};

// The tag, not the position, carries the preset's value: GIF is the second row of the format list
// but has tag 3.
void fill(PopupMenuVBK* popup, std::initializer_list<PopupRow> rows)
{
    for (const PopupRow& row : rows) {
        if (*row.text)
            popup->AddRowWithTagVBK(QString::fromUtf8(row.text), row.tag, nullptr, false);
        else
            popup->insertSeparator(popup->count());
    }
}

} // namespace

void wndMain::ConfigureControls()
{
    // Held to the end of the method, so that handlers testing AssigningValues do not take the
    // filling and loading for edits by the person.
    const auto guard = m_binding.Assigning();
    // The stored page is forced into range: with six pages a stored 9 opens page 5, and -1 opens
    // page 0.
    ShowPage(std::clamp(WindowPlacementPrefs::GetPrefsWindowValue(kWindowKey).LastPanel, 0, panMain()->count() - 1));
    FillPopupMenus();
    cvsPreview()->setAcceptDrops(true);
    lstFiles()->viewport()->setAcceptDrops(true);
    chkLivePreview()->Value(CorePreferences::GetPrefsBoolValue(QStringLiteral("LivePreview")));
    LoadCurrentPreset();
}

// Each pop-up starts with no row chosen: the preset's value chooses one when it is loaded.
void wndMain::FillPopupMenus()
{
    fill(popScalingUnits(), { { "Pixels", 2 }, { "Maximum Pixels", 1 }, { "Percentage", 0 } });
    fill(popCropMode(), { { "Pixels", 1 }, { "Percentage", 0 } });
    fill(popNewImageFormat(),
        { { "Unchanged", 0 }, { "GIF", 3 }, { "JPEG", 2 }, { "PNG", 1 }, { "TIFF", 4 }, { "", 0 }, { "Bitmap", 7 },
            { "JPEG-2000", 11 }, { "MacPaint", 9 }, { "Mac Picture", 6 }, { "Photoshop", 5 }, { "QuickTime Image", 12 },
            { "Silicon Graphics Image", 8 }, { "Targa", 10 } });
    for (PopupMenuVBK* popup : { popRenamePrependage(), popRenameAppendage() })
        fill(popup,
            { { "None", 0 }, { "", 0 }, { "Counter", 1 }, { "Index", 2 }, { "", 0 }, { "Hour", 3 }, { "Minute", 4 },
                { "Second", 5 }, { "Time", 6 }, { "", 0 }, { "Date", 7 }, { "Day", 8 }, { "Month", 9 },
                { "Year", 10 } });
    for (PopupMenuVBK* popup :
        { popScalingUnits(), popCropMode(), popNewImageFormat(), popRenamePrependage(), popRenameAppendage() }) {
        // Only the reset to -1 is silenced, so that it is not announced as a choice; the blocker
        // ends with each pass.
        const QSignalBlocker quiet(popup);
        popup->setCurrentIndex(-1);
    }
}

void wndMain::ShowPage(int page)
{
    panMain()->setCurrentIndex(page);
}

void wndMain::panMain_Change()
{
    const int shown = panMain()->currentIndex();
    const auto buttons = PageButtons();
    // Each button is written, so the one left behind goes off. The order of PageButtons must match
    // the page numbers given to ShowPage.
    for (std::size_t page = 0; page < buttons.size(); ++page)
        buttons[page]->Value(int(page) == shown);
}

void wndMain::cvsPageLayout_Action()
{
    ShowPage(0);
}

void wndMain::cvsPageFormat_Action()
{
    ShowPage(1);
}

void wndMain::cvsPageCrop_Action()
{
    ShowPage(2);
}

void wndMain::cvsPageColor_Action()
{
    ShowPage(3);
}

void wndMain::cvsPageEffects_Action()
{
    ShowPage(4);
}

void wndMain::cvsPageOther_Action()
{
    ShowPage(5);
}

// The divider between the source list with its button strip and the settings side.
void wndMain::Event_Paint(Graphics& g)
{
    g.state.ForeColor = Color(0xA6A6A6);
    const int x = lstFiles()->x() + lstFiles()->width();
    g.DrawLine(x, lstFiles()->y(), x, cvsImagesSpacer()->y() + cvsImagesSpacer()->height());
}

void wndMain::Event_Close()
{
    WindowPlacementPrefs::SetPrefsValue(this, kWindowKey, panMain()->currentIndex());
    // The check timer stops before the intake is killed, so no tick comes upon an intake that is
    // being taken down.
    if (!m_intake.IsIdle()) {
        tmrThreadCheckAdd()->stop();
        m_intake.KillAll();
    }
    KillPreviewThread();
}

QList<wndMain*> wndMain::VisibleMainWindows()
{
    // The list is a copy, so a caller may loop over it while the registry changes; the windows in
    // it are not owned.
    QList<wndMain*> windows;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (auto* window = qobject_cast<wndMain*>(WindowRegistry::Window(i)); window && window->isVisible())
            windows.append(window);
    return windows;
}
