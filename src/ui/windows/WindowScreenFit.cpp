#include "ui/windows/WindowScreenFit.h"

#include "graphics/Graphics.h"
#include "platform/WindowFrameExtents.h"
#include "ui/windows/WindowFit.h"
#include "ui/windows/WindowToolbarVBK.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <functional>

namespace {

// The last frame a window manager put round one of the program's windows: the guess for a window not yet framed.
QMargins g_lastFrame;

QMargins frameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect area = window.geometry();
    return { area.left() - frame.left(), area.top() - frame.top(), frame.right() - area.right(),
        frame.bottom() - area.bottom() };
}

// The scrolled content: it holds the window's controls in the window's own coordinates below the bars, and draws
// what the window draws behind them, so that the drawing scrolls with them.
class ScrolledWindowContent : public QWidget
{
public:
    explicit ScrolledWindowContent(std::function<void(Graphics&)> paint)
        : m_paint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Graphics g(painter, width(), height());
        m_paint(g);
    }

private:
    std::function<void(Graphics&)> m_paint;
};

} // namespace

const char* const WindowScreenFit::kHostName = "WindowScrollHostVBK";

WindowScreenFit::WindowScreenFit(WindowVBK& window)
    : m_window(window)
{
}

WindowScreenFit::~WindowScreenFit() = default;

QMargins WindowScreenFit::Frame() const
{
    if (const std::optional<QMargins> told = WindowFrameExtents::Of(m_window.windowHandle())) {
        g_lastFrame = *told;
        return *told;
    }
    const QMargins own = frameOf(m_window);
    if (!own.isNull()) {
        g_lastFrame = own;
        return own;
    }
    if (m_window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    return g_lastFrame;
}

QRect WindowScreenFit::Room(QScreen* screen) const
{
    return screen ? WindowFit::Room(screen->availableGeometry(), Frame()) : QRect();
}

// A window shown, or placed by the program before it is shown, is on the screen at its place; any other is on the
// screen the toolkit opens it on.
QScreen* WindowScreenFit::screenOf() const
{
    if (m_window.isVisible() || m_window.testAttribute(Qt::WA_Moved))
        if (QScreen* screen = QGuiApplication::screenAt(m_window.geometry().center()))
            return screen;
    return m_window.screen();
}

QSize WindowScreenFit::smallest() const
{
    return (m_wantedMinimum - m_give).expandedTo(QSize(0, 0));
}

void WindowScreenFit::Fit(QScreen* screen, bool bringSizeIn)
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    QWidget& w = m_window;
    // Limits other than the ones the fit gave are the window's own wish, each on its own: setting a fixed size
    // changes the minimum first and the maximum after it.
    const auto wish = [this](int& wanted, int now, int applied) {
        if (!m_fitted || now != applied)
            wanted = now;
    };
    wish(m_wantedMinimum.rwidth(), w.minimumWidth(), m_appliedMinimum.width());
    wish(m_wantedMinimum.rheight(), w.minimumHeight(), m_appliedMinimum.height());
    wish(m_wantedMaximum.rwidth(), w.maximumWidth(), m_appliedMaximum.width());
    wish(m_wantedMaximum.rheight(), w.maximumHeight(), m_appliedMaximum.height());
    if (!screen)
        screen = screenOf();
    if (!screen)
        return;
    m_frameUsed = Frame();
    const QRect room = WindowFit::Room(screen->availableGeometry(), m_frameUsed);
    const int bar = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w);
    const WindowFit::Fitted fitted
        = WindowFit::Fit({ m_wantedMinimum, m_wantedMaximum, smallest() }, w.size(), room.size(), bar);
    const bool limited = fitted.minimum != m_wantedMinimum || fitted.maximum != m_wantedMaximum;
    if (!limited && !m_fitted) {
        // The usual case: the screen has room for the window as its code made it.
        if (bringSizeIn && fitted.size != w.size()) {
            w.resize(fitted.size);
            KeepOnScreen(screen);
        }
        Layout();
        return;
    }
    if (fitted.scrolls && !m_host)
        installHost();
    m_fitted = limited;
    m_appliedMinimum = fitted.minimum;
    m_appliedMaximum = fitted.maximum;
    // Lowered first: a maximum below the old minimum would move the minimum with it.
    w.setMinimumSize(0, 0);
    w.setMaximumSize(fitted.maximum);
    w.setMinimumSize(fitted.minimum);
    if (w.size() != fitted.size)
        w.resize(fitted.size);
    Layout();
    KeepOnScreen(screen);
}

void WindowScreenFit::Moved()
{
    if (m_window.isVisible() && Frame() != m_frameUsed)
        Fit();
}

void WindowScreenFit::WatchScreen()
{
    QWindow* handle = m_window.windowHandle();
    if (m_watching || !handle)
        return;
    m_watching = true;
    const auto watchFreeArea = [this](QScreen* screen) {
        disconnect(m_freeArea);
        if (screen)
            m_freeArea = connect(screen, &QScreen::availableGeometryChanged, this, [this, screen] { Fit(screen); });
    };
    watchFreeArea(handle->screen());
    connect(handle, &QWindow::screenChanged, this, [this, watchFreeArea](QScreen* screen) {
        watchFreeArea(screen);
        Fit(screen);
    });
    handle->installEventFilter(this);
    // A frame told anew (a resize handle once the fit lets the window be resized) moves no window: the room changes
    // all the same. Where the window manager placed the window stays its own choice.
    WindowFrameExtents::WhenChanged(handle, this, [this] { Moved(); });
}

// A window manager frames a window before it shows it, without a word to the window; a frame other than the one the
// window was fitted with is seen once the window is exposed, and the window is fitted again after the exposure.
bool WindowScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
        QMetaObject::invokeMethod(
            this, [this] { Moved(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

bool WindowScreenFit::BarsChanged(int delta)
{
    if (!m_fitted)
        return false;
    if (m_wantedMinimum.height() > 0)
        m_wantedMinimum.rheight() = std::max(0, m_wantedMinimum.height() + delta);
    if (m_wantedMaximum.height() < QWIDGETSIZE_MAX)
        m_wantedMaximum.rheight() = std::max(0, m_wantedMaximum.height() + delta);
    // Taken as the window's own wish, not as a change of the fit's limits.
    m_appliedMinimum = m_window.minimumSize();
    m_appliedMaximum = m_window.maximumSize();
    Fit();
    return true;
}

void WindowScreenFit::Layout()
{
    if (!m_host)
        return;
    const int bars = m_window.BarsHeightVBK();
    const QRect area(0, bars, m_window.width(), std::max(0, m_window.height() - bars));
    m_host->setGeometry(area);
    const QSize below(0, bars);
    const QSize minimum = (smallest() - below).expandedTo(QSize(0, 0));
    const QSize maximum = (m_wantedMaximum - below).expandedTo(minimum);
    const int bar = m_host->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_host);
    const WindowFit::Scrolled scrolled = WindowFit::Scroll(area.size(), minimum, maximum, bar);
    m_host->setVerticalScrollBarPolicy(scrolled.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_host->setHorizontalScrollBarPolicy(scrolled.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize before = m_content->size();
    m_content->resize(scrolled.content);
    // A window that sizes a pane to its content follows the content, also when the window itself kept its size.
    if (m_content->size() != before)
        m_window.Resized();
}

QRect WindowScreenFit::ContentRect() const
{
    if (m_content)
        return m_content->rect();
    const int bars = m_window.BarsHeightVBK();
    return QRect(0, bars, m_window.width(), std::max(0, m_window.height() - bars));
}

void WindowScreenFit::Reveal(QWidget* control) const
{
    if (m_host && m_content && control && m_content->isAncestorOf(control))
        m_host->ensureWidgetVisible(control);
}

// The window's controls, and its layout where it has one, move into a scroll area that fills the window below its
// bars. Each keeps its place below the bars, its stacking and its shown state; the bars, the toolbar objects and the
// window's child windows stay the window's.
void WindowScreenFit::installHost()
{
    WindowVBK& w = m_window;
    QWidget* focused = w.focusWidget();
    auto* host = new QScrollArea(&w);
    host->setObjectName(QString::fromLatin1(kHostName));
    host->setFrameShape(QFrame::NoFrame);
    host->setFocusPolicy(Qt::NoFocus);
    host->setWidgetResizable(false);
    host->viewport()->setAutoFillBackground(false);
    auto* content = new ScrolledWindowContent([&w](Graphics& g) { w.Paint(g); });
    const int bars = w.BarsHeightVBK();
    if (QLayout* layout = w.layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() - bars);
        content->setLayout(layout);
        layout->setContentsMargins(margins);
    }
    const QObjectList children = w.children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || control == host || control == w.MenuBarVBK()
            || control == w.ToolbarBarVBK() || dynamic_cast<WindowToolbarVBK*>(control))
            continue;
        const bool hidden = control->isHidden();
        const QRect place = control->geometry().translated(0, -bars);
        control->setParent(content);
        control->setGeometry(place);
        if (!hidden)
            control->show();
    }
    host->setWidget(content);
    // The window draws its own background; the content draws what the window draws over it.
    content->setAutoFillBackground(false);
    host->show();
    m_host = host;
    m_content = content;
    if (focused && focused != &w)
        focused->setFocus(Qt::OtherFocusReason);
    // A control that takes the focus, by a key or by the program, is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Reveal(now); });
}

void WindowScreenFit::KeepOnScreen(QScreen* screen)
{
    QWidget& w = m_window;
    if (!w.isVisible() && !w.testAttribute(Qt::WA_Moved))
        return;
    if (!screen)
        screen = screenOf();
    if (!screen)
        return;
    const QMargins frame = Frame();
    const QRect framed = w.geometry().marginsAdded(frame);
    const QPoint at = WindowFit::Within(framed, screen->availableGeometry());
    if (at != framed.topLeft())
        w.setGeometry(QRect(at + QPoint(frame.left(), frame.top()), w.size()));
}
