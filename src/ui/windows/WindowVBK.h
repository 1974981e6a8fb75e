#pragma once

#include "foundation/WindowDimensionsVBK.h"
#include "graphics/ui/InWindowDialogs.h"
#include "platform/FolderItem.h"
#include "ui/windows/WindowRegistry.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class Graphics;
class TimerWindowResizeWait;
class WindowScreenFit;
class WindowToolbarVBK;

// The base of every window: registers with the window list, redraws its drawn controls and lists when it is
// activated or deactivated, shows sheets that hide the floating windows, answers the standard Window, File and
// View commands, and offers each toolkit event to its subclass again through the protected hooks below.
class WindowVBK : public QWidget
{
    Q_OBJECT

public:
    explicit WindowVBK(int frame = WindowRegistry::Document);
    ~WindowVBK() override;

    int Handle() const { return m_handle; }
    int Frame() const { return m_frame; }

    bool IsMaximizedVBK = false;
    bool IncludeInWindowMenu = true;
    bool ClosedForSureVBK = false; // the window really closed (closing was not refused)
    bool IsActive = false;
    bool HasHiddenFloaters = false;
    bool HideFloatersWhenShowWithin = true;

    // Shows and raises the window. Bringing the whole application forward is asked of agent applications only,
    // which this program is not. A modal window that stays with no window yet stays with the front window.
    void Show(bool bringAllToFront);
    // The window stays with the owner's window: the window manager minimises, restores and raises the two together
    // and keeps this one in front (its transient parent). Before the window is shown. Where the program cannot place
    // windows, a modal window or a sheet that stays with a window is shown inside it instead (InWindowDialogs).
    void StayWithVBK(QWidget* owner);
    // The window as a window-modal sheet of the parent's window; returns at once. The option is not used here.
    void ShowWithin(QWidget* parent, int option = -1);
    // The same, returning when the sheet has closed (through ModalSession).
    void ShowModalWithin(QWidget* parent);
    // The window application-modal, returning when it has closed (through ModalSession).
    void ShowModal();

    std::optional<FolderItem> GetWindowFileVBK() const { return m_windowFile; }
    void SetWindowFileVBK(const std::optional<FolderItem>& file);
    void ResetUndo();

    void MinimizeVBK();
    void MaximizeVBK();
    bool IsMinimizedVBK() const { return isMinimized(); }
    void Win32BringSelfForemostVBK() { }

    bool ResizeableVBK() const { return m_resizeable; }
    void SetResizeableVBK(bool value);
    bool HasCloseBoxVBK() const { return windowFlags().testFlag(Qt::WindowCloseButtonHint); }
    void SetHasCloseBoxVBK(bool value) { setTitleBarFlag(Qt::WindowCloseButtonHint, value); }
    bool HasMinimizeBoxVBK() const { return windowFlags().testFlag(Qt::WindowMinimizeButtonHint); }
    void SetHasMinimizeBoxVBK(bool value) { setTitleBarFlag(Qt::WindowMinimizeButtonHint, value); }
    bool HasMaximizeBoxVBK() const { return windowFlags().testFlag(Qt::WindowMaximizeButtonHint); }
    void SetHasMaximizeBoxVBK(bool value) { setTitleBarFlag(Qt::WindowMaximizeButtonHint, value); }
    // The open/close animation: a stored value only, in the native codes (1 gives 4, 2 gives 5, 3 gives 3).
    int AnimationStyle() const { return m_animationBehavior; }
    void SetAnimationStyle(int style);

    // The window's toolbar: the first child that implements WindowToolbarVBK, or nullptr.
    virtual WindowToolbarVBK* GetToolbarVBK() const;

    // The bars above the content: the window's menu bar, then its toolbar. Each replaces (and deletes) the one
    // before; nullptr removes it. The content keeps its own coordinates below the bars: attaching, showing or
    // hiding a bar moves the window's controls down or up by the change and grows or shrinks the window by it.
    void SetMenuBarVBK(QWidget* bar);
    QWidget* MenuBarVBK() const { return m_menuBar; }
    void SetToolbarBarVBK(QWidget* bar);
    QWidget* ToolbarBarVBK() const { return m_toolbarBar; }
    // The height the shown bars take above the content.
    int BarsHeightVBK() const { return m_barsHeight; }

    // The window fits the free area of the screen it opens on (WindowScreenFit): where the screen has no room for the
    // window's minimum size, the window becomes as small as the screen, its content shrinking as far as the window's
    // layout allows and then scrolling.
    // Where the content lies below the bars, in the coordinates of the widget that holds the window's controls (the
    // window, or the scrolled area that holds them). A window that sizes a pane to its content takes this rectangle.
    QRect ContentRectVBK() const;
    // How far below its minimum size the window's layout still works, for a screen without room for the minimum.
    void SetShrinkableVBK(QSize give);

    // Menu: the menu model calls these for the front window. The enable pass enables Minimize, Zoom, Close and the
    // View items this window can answer, captions Show/Hide Toolbar, then offers EnableMenuItems to the subclass.
    void Event_EnableMenuItems();
    // Runs the window's handler of a standard item by name; false for a name that is not a window item.
    virtual bool HandleMenuItem(const QString& itemName);
    virtual bool WindowMinimize_Action();
    virtual bool WindowZoom_Action();
    virtual bool FileClose_Action();
    virtual bool ViewHideShowToolbar_Action();
    virtual bool ViewCustomizeToolbar_Action();

    // Placement: restore from saved texts (empty keeps a value), centring, the screen that shows the window.
    void PositionWindowStrVBK(const QString& top, const QString& left, const QString& width, const QString& height);
    void SetWindowCenterVBK();
    // Before the window is first shown: centred over the owner's window (`shift` away from there), within the free
    // area of that window's screen. A window of the owner's is a question or a report of that window.
    void CentreOverVBK(QWidget* owner, QPoint shift = {});
    int ScreenIndexVBK() const;
    int GetWindowFrameHeight() const;
    void GetWindowRect(int& top, int& left, int& width, int& height) const;
    int GetWindowMenuBarHeightVBK() const { return 0; }
    // Logs the debug line and raises PositioningComplete.
    void PositioningCompleteVBK();
    // Every move and resize of the placement code goes through these (content-area coordinates).
    virtual void SetTop(int value);
    virtual void SetLeft(int value);
    virtual void SetWidth(int value);
    virtual void SetHeight(int value);

    // The quit sequence sets this while it closes the windows, so CancelClose hears that the application quits.
    static void SetAppQuittingVBK(bool quitting);

protected:
    // The events offered to the subclass, in the order of their declaration; the defaults do nothing.
    virtual void Activate() { }
    virtual void Deactivate() { }
    virtual void Open() { }
    virtual void Moved() { }
    virtual void Restore() { }
    virtual void EnableMenuItems() { }
    virtual void Maximize() { }
    virtual void Close() { }
    virtual void Resized() { }
    virtual void PositioningComplete() { }
    virtual void Paint(Graphics& g) { (void)g; }
    // True keeps the window open.
    virtual bool CancelClose(bool appQuitting)
    {
        (void)appQuitting;
        return false;
    }

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift-Tab pass over controls that lie wholly outside the window, where a form keeps a control out of
    // sight without hiding it.
    bool focusNextPrevChild(bool next) override;

private:
    // The window opens with the focus on the first control Tab stops on, unless the window gave it to another.
    void focusFirstControl();
    // What the screen fit asks of the window.
    class ScreenSide;

    void Event_Activate();
    void Event_Deactivate();
    void Event_Close();
    void ActivateDeactivate();
    void InitializeWindow();
    void hideFloatingWindows();
    void showAsSheetOf(QWidget* parent);
    void stayWith(QWidget* top);
    bool showInside(QWidget* owner, InWindowDialogs::Place place, InWindowDialogs::Blocks blocks);
    void setTitleBarFlag(Qt::WindowType flag, bool on);
    void replaceBar(QPointer<QWidget>& slot, QWidget* bar);
    void layoutBars();

    int m_frame;
    int m_handle = 0;
    bool m_opened = false;
    bool m_resizeable = true;
    QSize m_minimumSize;
    QSize m_maximumSize;
    int m_animationBehavior = 0;
    std::optional<FolderItem> m_windowFile;
    QList<int> HiddenWindowHandles;
    std::unique_ptr<TimerWindowResizeWait> tmrWindowResizeWait;
    std::unique_ptr<QTimer> tmrWindowResizeRefresh;
    QPointer<QWidget> m_menuBar;
    QPointer<QWidget> m_toolbarBar;
    // The window it stays with, where the window system is not told (it is shown inside that window instead).
    QPointer<QWidget> m_stayWith;
    int m_barsHeight = 0;
    std::unique_ptr<ScreenSide> m_screenSide;
    std::unique_ptr<WindowScreenFit> m_fit;
};
