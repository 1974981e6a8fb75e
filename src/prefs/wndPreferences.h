#pragma once

#include "ui/windows/WindowVBK.h"

class CheckboxVBK;
class CrossToolbarItemVBK;
class CrossToolbarVBK;
class FwToolbarVBK;
class QStackedWidget;
class ccDebugSettings;
class ccSoftwareUpdate;

// The Preferences window: a toolbar of up to three panes (General, Software Update, and Debug while the debug
// flag is on) over a page panel that shows one pane at a time. The window sizes itself to the pane shown, keeping
// its width, and remembers that pane when it closes. Every control writes its preference at once.
class wndPreferences : public WindowVBK
{
    Q_OBJECT

public:
    wndPreferences();

    // The page shown while the window resizes between panes.
    static constexpr int kBlankPage = 3;

    QStackedWidget* panMain() const { return m_panMain; }
    CheckboxVBK* chkRememberDestination() const { return m_chkRememberDestination; }
    ccSoftwareUpdate* ccSoftwareUpdate1() const { return m_ccSoftwareUpdate1; }
    ccDebugSettings* ccDebugSettings1() const { return m_ccDebugSettings1; }
    CrossToolbarVBK* xToolbar() const { return m_xToolbar; }
    FwToolbarVBK* xWinToolbar() const { return m_xWinToolbar; }

    void ConfigureControls();
    void ToolbarInitialize();
    // Shows a pane: title, selected toolbar item, the content height for it, then the page. The third argument
    // has no effect.
    void ChangeTitle(int pane, bool animate, bool unused);

    // The height of the content, below the window's menu bar and toolbar.
    int ContentHeight() const;

protected:
    void Open() override;
    void Close() override;

private:
    void Layout();
    void CreateControls();
    void chkRememberDestination_Action();
    void xToolbar_Action(CrossToolbarItemVBK* item);
    void setContentSize(int width, int height);
    int paneHeight(int pane) const;
    int contentHeightFor(int pane) const;

    bool assigning_values = false;
    int m_shownPane = 0; // the pane last asked for; the blank page stands in for it while the window resizes

    QStackedWidget* m_panMain = nullptr;
    CheckboxVBK* m_chkRememberDestination = nullptr;
    ccSoftwareUpdate* m_ccSoftwareUpdate1 = nullptr;
    ccDebugSettings* m_ccDebugSettings1 = nullptr;
    CrossToolbarVBK* m_xToolbar = nullptr;
    FwToolbarVBK* m_xWinToolbar = nullptr;
};
