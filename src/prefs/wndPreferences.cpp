/*
 * Builds the window in its constructor: first the fixed size, then a stack with one page per pane
 * plus a blank one, then the panes, which are opened at the end. The toolbar comes later, through
 * ToolbarInitialize, and ChangeTitle needs it, since it pushes a toolbar button. Toolbar clicks
 * arrive in xToolbar_Action, are matched to a pane by identifier and go on to ChangeTitle, which
 * picks the height and switches the page. The pane number is the index in kPanes and also the page
 * index in the stack, so the two orders must stay the same.
 */
#include "prefs/wndPreferences.h"

#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "graphics/AppPictures.h"
#include "graphics/ui/InWindowDialogs.h"
#include "prefs/ccDebugSettings.h"
#include "prefs/ccSoftwareUpdate.h"
#include "prefs/SmoothResizeMBS.h"
#include "ui/controls/FormFont.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/CrossToolbarVBK.h"
#include "ui/windows/FwToolbarVBK.h"
#include "ui/windows/WindowPlacementPrefs.h"

#include <QStackedWidget>

#include <algorithm>

namespace {

// ToolbarInitialize reads the window's record under this key and Close writes it, so both must use
// the same one.
const QString kPrefsKey = QStringLiteral("WindowPreferences");

struct PaneInfo
{
    const char* identifier;
    const char* caption;
    // The pictures are held as functions, so building this static table loads none; toolbarItem
    // calls them when the item is made.
    PictureRef (*picture)();
    PictureRef (*picture2x)();
};

const PaneInfo kPanes[] = {
    { "btnGeneral", "General", &picToolbarGeneral, &picToolbarGeneral2x },
    { "btnSoftwareUpdate", "Software Update", &picToolbarSoftwareUpdate, &picToolbarSoftwareUpdate2x },
    { "btnDebug", "Debug", &picToolbarDebug, &picToolbarDebug2x },
};

CrossToolbarItemVBKRef toolbarItem(const PaneInfo& pane)
{
    const PictureRef pic = pane.picture();
    const PictureRef pic2x = pane.picture2x();
    // One picture of the pair is enough for an icon; only when both are missing does the item get
    // none.
    PictureVBKRef icon = pic || pic2x ? std::make_shared<PictureVBK>(pic, pic2x) : nullptr;
    return std::make_shared<CrossToolbarItemVBK>(QString::fromLatin1(pane.identifier),
        QString::fromLatin1(pane.caption), QVariant(), icon, CrossToolbarItemVBK::ToggleButton, true, false);
}

} // namespace

wndPreferences::wndPreferences()
    : WindowVBK(WindowRegistry::Document)
{
    // The window deletes itself on close, so it must be created with new, and pointers to it go
    // stale then.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void wndPreferences::Layout()
{
    setWindowTitle(QString());
    SetHasMinimizeBoxVBK(false);
    SetHasMaximizeBoxVBK(false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    // The user never resizes the window; the panes set its size.
    setFixedSize(481, 435);
}

void wndPreferences::CreateControls()
{
    m_panMain = new QStackedWidget(this);
    m_panMain->setGeometry(0, 0, 481, 436);
    QList<QWidget*> pages;
    // Pages 0 to 2 hold the panes and page 3 is kBlankPage. The pages start without a parent;
    // addWidget hands them to the stack.
    for (int i = 0; i < 4; ++i) {
        pages.append(new QWidget);
        m_panMain->addWidget(pages.last());
    }

    m_chkRememberDestination = new CheckboxVBK(QStringLiteral("Remember destination"), pages[0]);
    m_chkRememberDestination->setGeometry(20, 14, 349, 20);
    m_chkRememberDestination->setToolTip(QStringLiteral("Only asks for an image destination once per launch"));
    SetFormFont(m_chkRememberDestination, "System");
    connect(m_chkRememberDestination, &CheckboxVBK::Action, this, &wndPreferences::chkRememberDestination_Action);

    m_ccSoftwareUpdate1 = new ccSoftwareUpdate(pages[1]);
    m_ccSoftwareUpdate1->setObjectName(QStringLiteral("ccSoftwareUpdate1"));
    m_ccSoftwareUpdate1->setGeometry(0, 0, 481, 215);
    m_ccDebugSettings1 = new ccDebugSettings(pages[2]);
    m_ccDebugSettings1->setObjectName(QStringLiteral("ccDebugSettings1"));
    m_ccDebugSettings1->setGeometry(0, 0, 481, 431);

    m_xToolbar = new CrossToolbarVBK(this);
    m_xToolbar->On.Action = [this](CrossToolbarItemVBK* item) { xToolbar_Action(item); };
    m_xWinToolbar = new FwToolbarVBK(this);
    m_xWinToolbar->setGeometry(-44, -60, 32, 32);
    m_xWinToolbar->hide();

    // The panes open with the window's controls, before the window is filled and shown: their heights are set by
    // then, and the window sizes itself from them.
    m_ccSoftwareUpdate1->OpenVBK();
    m_ccDebugSettings1->OpenVBK();
}

void wndPreferences::ToolbarInitialize()
{
    const WindowPrefs record = WindowPlacementPrefs::GetPrefsWindowValue(kPrefsKey);
    QList<CrossToolbarItemVBKRef> items { toolbarItem(kPanes[0]), toolbarItem(kPanes[1]) };
    // Only the toolbar item depends on the debug flag. The Debug page itself is created either
    // way, so its index and the blank page's never shift.
    if (GlobalMethods::DebuggingEnabledVBK())
        items.append(toolbarItem(kPanes[2]));
    // This takes over m_xWinToolbar, so the method is meant to run once per window; afterwards the
    // member is null.
    m_xToolbar->CreateToolbar(m_xWinToolbar, QStringLiteral("wndPreferences.R1"), false, false, record.ToolbarViewMode,
        record.ToolbarViewSize, true, items);
    m_xWinToolbar = nullptr; // closed by CreateToolbar
}

void wndPreferences::xToolbar_Action(CrossToolbarItemVBK* item)
{
    if (!item)
        return;
    for (int pane = 0; pane < 3; ++pane)
        if (item->Identifier == QLatin1String(kPanes[pane].identifier))
            ChangeTitle(pane, true, false);
}

int wndPreferences::ContentHeight() const
{
    return ContentRectVBK().height();
}

void wndPreferences::setContentSize(int width, int height)
{
    // The fixed size covers the whole window, so the bars are added to the content height: content
    // of 215 under bars of 60 gives 275.
    setFixedSize(width, height + BarsHeightVBK());
}

int wndPreferences::paneHeight(int pane) const
{
    // The check box's bottom edge plus a margin of 20: with the geometry from CreateControls, 14 +
    // 20 + 20 = 54.
    if (pane == 0)
        return m_chkRememberDestination->y() + m_chkRememberDestination->height() + 20;
    if (pane == 1)
        return m_ccSoftwareUpdate1->y() + m_ccSoftwareUpdate1->height();
    return m_ccDebugSettings1->y() + m_ccDebugSettings1->height();
}

// Where the compositor places the window, it places it for the size the window shows at, and the window cannot tell
// where it lies: one that grew with a taller pane could run past the output's bottom. There the window takes at once
// the height of the tallest pane its toolbar offers, or of the pane shown where that is taller.
int wndPreferences::contentHeightFor(int pane) const
{
    int h = paneHeight(pane);
    if (InWindowDialogs::CanPlaceWindows())
        return h;
    // If the panes measured 54, 215 and 431 and the toolbar offered only the first two, pane 0
    // would get 215, while pane 2 would still get its own 431.
    for (const CrossToolbarItemVBKRef& item : m_xToolbar->xItems)
        for (int offered = 0; offered < 3; ++offered)
            if (item->Identifier == QLatin1String(kPanes[offered].identifier))
                h = std::max(h, paneHeight(offered));
    return h;
}

void wndPreferences::ChangeTitle(int pane, bool animate, bool unused)
{
    (void)unused;
    // This also refuses kBlankPage, so the blank page can't be asked for as a pane.
    if (pane < 0 || pane > 2)
        return;
    const int w = ContentRectVBK().width();
    const int h = contentHeightFor(pane);
    setWindowTitle(QString::fromLatin1(kPanes[pane].caption));
    m_xToolbar->SetButtonPushed(QString::fromLatin1(kPanes[pane].identifier), true);

    // The return comes after the button is set, so a click on the toggle of the pane already shown
    // leaves it pushed. Calls without animation go on, because page 0 is current from the start
    // and a first call for it must still size the window.
    if (animate && pane == m_panMain->currentIndex())
        return;
    // Stored before the blank page comes up, so that Close finds the target pane during a resize.
    m_shownPane = pane;
    if (ContentHeight() == h) {
        m_panMain->setCurrentIndex(pane);
        return;
    }
    if (!animate) {
        setContentSize(w, h);
        m_panMain->setCurrentIndex(pane);
        return;
    }
    m_panMain->setCurrentIndex(kBlankPage);
    // Unlike setContentSize, this takes the full window height, so the bars are added here. The
    // page is switched in the callback, which holds its own copy of the pane number.
    SmoothResizeMBS(this, w, h + BarsHeightVBK(), [this, pane] { m_panMain->setCurrentIndex(pane); });
}

void wndPreferences::ConfigureControls()
{
    // The earlier value is put back rather than false, so a call made while the flag is already
    // set doesn't clear it too soon.
    const bool wasAssigning = assigning_values;
    assigning_values = true;
    m_chkRememberDestination->SetValue(CorePreferences::GetPrefsBoolValue(QStringLiteral("RememberDestination")));
    assigning_values = wasAssigning;
}

void wndPreferences::chkRememberDestination_Action()
{
    // While ConfigureControls fills the box, the flag keeps the loaded value from being written
    // straight back.
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("RememberDestination"), m_chkRememberDestination->Value());
}

void wndPreferences::Open()
{
    IncludeInWindowMenu = false;
}

// Closed while resizing between panes, the window remembers the pane it was going to, not the blank page.
void wndPreferences::Close()
{
    const int shown = m_panMain->currentIndex();
    WindowPlacementPrefs::SetPrefsValue(this, kPrefsKey, shown == kBlankPage ? m_shownPane : shown);
}
