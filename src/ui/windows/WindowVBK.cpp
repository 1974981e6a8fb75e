#include "ui/windows/WindowVBK.h"

#include "graphics/Graphics.h"
#include "graphics/ui/InWindowDialogs.h"
#include "platform/ApplicationState.h"
#include "platform/WindowFrameExtents.h"
#include "ui/windows/TimerWindowResizeWait.h"
#include "ui/windows/WindowControls.h"
#include "ui/windows/WindowScreenFit.h"
#include "ui/windows/WindowToolbarVBK.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QWindow>
#include <QWindowStateChangeEvent>

class WindowVBK::ScreenSide : public WindowScreenFit::WindowSide
{
public:
    explicit ScreenSide(WindowVBK& window)
        : m_window(window)
    {
    }

    int BarsHeight() const override { return m_window.m_barsHeight; }
    bool IsBar(const QWidget* child) const override
    {
        return child == m_window.m_menuBar || child == m_window.m_toolbarBar
            || dynamic_cast<const WindowToolbarVBK*>(child);
    }
    void PaintContent(Graphics& g) override { m_window.Paint(g); }
    void ContentResized() override { m_window.Resized(); }
    std::optional<QMargins> ToldFrame() const override { return WindowFrameExtents::Of(m_window.windowHandle()); }

private:
    WindowVBK& m_window;
};

namespace {
// Set by the application's quit sequence, for every window it closes.
struct AppQuitting
{
    bool on = false;
};
} // namespace

WindowVBK::WindowVBK(int frame)
    : QWidget(nullptr)
    , m_frame(frame)
    , m_screenSide(std::make_unique<ScreenSide>(*this))
    , m_fit(std::make_unique<WindowScreenFit>(*this, *m_screenSide))
{
    InitializeWindow();
    if (frame == WindowRegistry::Floating || frame == WindowRegistry::GlobalFloating) {
        Qt::WindowFlags flags = Qt::Tool;
        if (frame == WindowRegistry::GlobalFloating)
            flags |= Qt::WindowStaysOnTopHint;
        setWindowFlags(flags);
    } else if (frame == WindowRegistry::MovableModal) {
        setWindowFlags(Qt::Dialog);
        setWindowModality(Qt::ApplicationModal);
    } else if (frame == WindowRegistry::Sheet) {
        setWindowFlags(Qt::Sheet);
    }
    m_handle = WindowRegistry::Register(this, frame);
}

WindowVBK::~WindowVBK()
{
    WindowRegistry::Unregister(this);
}

void WindowVBK::SetAppQuittingVBK(bool quitting)
{
    ApplicationState<AppQuitting>::Of(*qApp).on = quitting;
}

void WindowVBK::InitializeWindow()
{
    if (tmrWindowResizeWait)
        return;
    tmrWindowResizeWait = std::make_unique<TimerWindowResizeWait>(this);
    tmrWindowResizeRefresh = std::make_unique<QTimer>();
    tmrWindowResizeRefresh->setSingleShot(true);
    tmrWindowResizeRefresh->setInterval(1);
}

void WindowVBK::Event_Activate()
{
    WindowRegistry::Activated(this);
    IsActive = true;
    ActivateDeactivate();
    Activate();
}

void WindowVBK::Event_Deactivate()
{
    IsActive = false;
    ActivateDeactivate();
    Deactivate();
}

// Drawn controls and lists show the window's active state, so they repaint at each change of it. Controls of an
// embedded pane are the pane's to redraw.
void WindowVBK::ActivateDeactivate()
{
    const QList<QWidget*> controls = WindowControls::ControlsOf(this);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        QWidget* control = *it;
        if (WindowControls::IsKind(control, "UtilityButtonBar") || WindowControls::IsKind(control, "CanvasVBK")
            || WindowControls::IsKind(control, "ListboxBase"))
            WindowControls::Invalidate(control);
    }
}

void WindowVBK::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    } else if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (isMaximized() && !old.testFlag(Qt::WindowMaximized)) {
            IsMaximizedVBK = true;
            Maximize();
        } else if (windowState() == Qt::WindowNoState && old != Qt::WindowNoState) {
            IsMaximizedVBK = false;
            Restore();
        }
    }
}

void WindowVBK::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    m_fit->Showing();
    if (m_opened)
        return;
    m_opened = true;
    WindowControls::RunOpenChecks(WindowControls::ControlsOf(this));
    Open();
    if (!focusWidget())
        focusFirstControl();
}

void WindowVBK::closeEvent(QCloseEvent* event)
{
    if (CancelClose(ApplicationState<AppQuitting>::Of(*qApp).on)) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

void WindowVBK::Event_Close()
{
    // Floating windows that a sheet of this window hid come back, including any that were hidden before.
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i) {
        QWidget* window = WindowRegistry::Window(i);
        if (window && !window->isVisible() && HiddenWindowHandles.contains(WindowRegistry::HandleOf(window)))
            window->show();
    }
    ClosedForSureVBK = true;
    InitializeWindow();
    tmrWindowResizeRefresh->stop();
    tmrWindowResizeWait->stop();
    tmrWindowResizeWait->wParent = nullptr;
    Close();
}

void WindowVBK::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const auto handling = m_fit->GeometryChanged(event->spontaneous());
    // The window's code may have changed its limits.
    m_fit->Fit(nullptr, false);
    // A window the program grew (Preferences, to a taller pane) moves as little as it takes to stay on the screen.
    if (!event->spontaneous())
        m_fit->KeepOnScreen();
    layoutBars();
    // The toolkit reports only the size reached; there is no separate live-resize event to offer as Resizing.
    Resized();
    InitializeWindow();
    tmrWindowResizeRefresh->start();
}

void WindowVBK::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const auto handling = m_fit->GeometryChanged(event->spontaneous());
    m_fit->RemeasureFrame();
    Moved();
}

void WindowVBK::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Scrolled, the content draws the window's drawing, so that it moves with the controls.
    if (m_fit->Scrolls())
        return;
    QPainter painter(this);
    Graphics g(painter, width(), height());
    Paint(g);
}

void WindowVBK::Show(bool bringAllToFront)
{
    // The program is no agent application, so bringing every window forward is never asked of it.
    (void)bringAllToFront;
    // A modal window that belongs to no window is minimised on its own by a window manager that offers it the
    // button, and leaves the windows it blocks behind, frozen, with nothing to say why.
    if (windowModality() != Qt::NonModal && !(windowHandle() && windowHandle()->transientParent()) && !m_stayWith)
        StayWithVBK(WindowRegistry::FrontWindow(this));
    if (m_frame == WindowRegistry::MovableModal
        && showInside(m_stayWith, InWindowDialogs::Place::Middle, InWindowDialogs::Blocks::Application))
        return;
    if (m_stayWith)
        stayWith(m_stayWith);
    show();
    raise();
    activateWindow();
}

void WindowVBK::StayWithVBK(QWidget* owner)
{
    QWidget* top = owner ? owner->window() : nullptr;
    if (!top || top == this)
        return;
    if (!InWindowDialogs::CanPlaceWindows()) {
        // Told at the showing, where the window does not show inside this one.
        m_stayWith = top;
        return;
    }
    stayWith(top);
}

void WindowVBK::stayWith(QWidget* top)
{
    winId();
    top->winId();
    windowHandle()->setTransientParent(top->windowHandle());
}

void WindowVBK::SetWindowFileVBK(const std::optional<FolderItem>& file)
{
    setWindowFilePath(file ? file->NativePath() : QString());
    m_windowFile = file;
}

void WindowVBK::ResetUndo()
{
    WindowControls::ResetUndo(WindowControls::ControlsOf(this));
}

void WindowVBK::MinimizeVBK()
{
    showMinimized();
}

void WindowVBK::MaximizeVBK()
{
    showMaximized();
    IsMaximizedVBK = true;
}

void WindowVBK::SetResizeableVBK(bool value)
{
    if (value == m_resizeable)
        return;
    m_resizeable = value;
    if (!value) {
        m_minimumSize = minimumSize();
        m_maximumSize = maximumSize();
        setFixedSize(size());
    } else {
        setMinimumSize(m_minimumSize);
        setMaximumSize(m_maximumSize);
    }
}

// Changing a top-level's flags hides it; a window that was showing is shown again.
void WindowVBK::setTitleBarFlag(Qt::WindowType flag, bool on)
{
    const bool wasVisible = isVisible();
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint).setFlag(flag, on));
    if (wasVisible)
        show();
}

void WindowVBK::SetAnimationStyle(int style)
{
    switch (style) {
    case 1:
        m_animationBehavior = 4;
        break;
    case 2:
        m_animationBehavior = 5;
        break;
    case 3:
        m_animationBehavior = 3;
        break;
    default:
        break;
    }
}

QRect WindowVBK::ContentRectVBK() const
{
    return m_fit->ContentRect();
}

void WindowVBK::SetShrinkableVBK(QSize give)
{
    m_fit->SetShrinkable(give);
}

WindowToolbarVBK* WindowVBK::GetToolbarVBK() const
{
    for (QObject* child : children())
        if (auto* toolbar = dynamic_cast<WindowToolbarVBK*>(child))
            return toolbar;
    return nullptr;
}
