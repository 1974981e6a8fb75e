#include "ui/windows/WindowScreenFit.h"

#include "graphics/Graphics.h"
#include "graphics/ui/InWindowDialogs.h"
#include "platform/WindowFrameExtents.h"
#include "ui/windows/WindowFit.h"
#include "ui/windows/WindowFrameGuess.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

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

// The scroll area round a fitted window's content. Tab scrolls as the fit reveals the focus, not to the middle of a
// control wider than the view, as a scroll area of its own does.
class ScrollHost : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Room kept round a control scrolled into view: its focus ring and a little of what lies beside it.
constexpr int kRevealMargin = 10;

// Where the program cannot place its windows the toolkit tells the whole output as the free area, which the
// compositor's panels share: a window surely fits the output less room for panels on two of its sides (in the
// output's pixels).
QRect freeArea(const QScreen& screen)
{
    constexpr qreal kPanels = 96;
    if (InWindowDialogs::CanPlaceWindows())
        return screen.availableGeometry();
    const int panels = qCeil(kPanels / screen.devicePixelRatio());
    return screen.geometry().adjusted(0, 0, -panels, -panels);
}

} // namespace

const char* const WindowScreenFit::kHostName = "WindowScrollHostVBK";

WindowScreenFit::WindowScreenFit(QWidget& window, WindowSide& side)
    : m_window(window)
    , m_side(side)
{
}

WindowScreenFit::~WindowScreenFit() = default;

QMargins WindowScreenFit::Frame() const
{
    return measure().frame;
}

WindowScreenFit::Measured WindowScreenFit::measure() const
{
    WindowFrameGuess& guess = WindowFrameGuess::Of(*qApp);
    if (const std::optional<QMargins> told = m_side.ToldFrame()) {
        guess.Seen(*told);
        return { *told, true };
    }
    const QMargins own = frameOf(m_window);
    if (!own.isNull()) {
        guess.Seen(own);
        return { own, true };
    }
    if (m_window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return { {}, true };
    return { guess.Frame(), false };
}

// Where the fit holds the window's limits, a frame thinner than the window's own one it was fitted with does not
// count: a window manager takes the resize handle off the frame of a window the fit made fixed (openbox), and the
// room that gives would let the window go, bring the handle back and fit the window again, over and over.
QMargins WindowScreenFit::frameToFit(const Measured& now) const
{
    if (!m_fitted || !m_frameUsedOwn || !now.own)
        return now.frame;
    const QMargins& used = m_frameUsed;
    return { std::max(used.left(), now.frame.left()), std::max(used.top(), now.frame.top()),
        std::max(used.right(), now.frame.right()), std::max(used.bottom(), now.frame.bottom()) };
}

QRect WindowScreenFit::Room(QScreen* screen) const
{
    return screen ? WindowFit::Room(freeArea(*screen), Frame()) : QRect();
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
    // A window shown inside another is that window's part: its screen is the other's business.
    if (m_busy || !m_window.isWindow())
        return;
    if (m_toldGeometry) {
        fitOnceTold(screen, bringSizeIn);
        return;
    }
    const QScopedValueRollback<bool> busy(m_busy, true);
    QWidget& w = m_window;
    takeWishes();
    if (!screen)
        screen = screenOf();
    if (!screen)
        return;
    const Measured now = measure();
    m_frameUsed = frameToFit(now);
    m_frameUsedOwn = now.own;
    if (boundsGiven()) {
        fitBoundsGiven();
        return;
    }
    const QRect room = WindowFit::Room(freeArea(*screen), m_frameUsed);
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

// Limits other than the ones the fit gave are the window's own wish, each on its own: setting a fixed size changes the
// minimum first and the maximum after it.
void WindowScreenFit::takeWishes()
{
    const QWidget& w = m_window;
    const auto wish = [this](int& wanted, int now, int applied) {
        if (!m_fitted || now != applied)
            wanted = now;
    };
    wish(m_wantedMinimum.rwidth(), w.minimumWidth(), m_appliedMinimum.width());
    wish(m_wantedMinimum.rheight(), w.minimumHeight(), m_appliedMinimum.height());
    wish(m_wantedMaximum.rwidth(), w.maximumWidth(), m_appliedMaximum.width());
    wish(m_wantedMaximum.rheight(), w.maximumHeight(), m_appliedMaximum.height());
}

// The toolkit tells a window the size the window system gave it before the place: in between, the window holds the new
// size at its old place, while the window system holds both new. A size the fit gave it then would be asked at the
// place told, and the window kept on the screen at the place it had, so that a late answer to an ask from before the
// fit moved the window (Preferences growing to a taller pane) put it back below the screen's bottom for good. The fit
// takes what the window is told once the window holds all of it.
void WindowScreenFit::fitOnceTold(QScreen* screen, bool bringSizeIn)
{
    m_afterTelling.bringSizeIn = m_afterTelling.bringSizeIn || bringSizeIn;
    if (screen)
        m_afterTelling.screen = screen;
    if (m_afterTelling.pending)
        return;
    m_afterTelling.pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const AfterTelling asked = std::exchange(m_afterTelling, {});
            // Run by an event loop that a handler of a telling runs, the fit acts as well: else it would wait anew
            // at every turn of that loop.
            const QScopedValueRollback<bool> told(m_toldGeometry, false);
            Fit(asked.screen, asked.bringSizeIn);
        },
        Qt::QueuedConnection);
}

// Where the program cannot place its windows the compositor gives a maximized window its size: from the program's ask
// on until the compositor tells another state, which may come later than the program's own change of the state.
bool WindowScreenFit::boundsGiven() const
{
    return !InWindowDialogs::CanPlaceWindows()
        && (m_waylandState != WaylandState::Normal
            || (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
}

// The compositor sizes the window, which must take the size given whatever its wish (the compositor ends a program
// whose maximized window has another size): no maximum holds it smaller, and no minimum larger, a minimum kept to
// the bounds also once the toolkit turns it into the output's pixels, where a point is not one pixel. Its controls
// scroll where the bounds are smaller than its layout allows.
void WindowScreenFit::fitBoundsGiven()
{
    QWidget& w = m_window;
    const bool told = w.windowHandle() && w.windowHandle()->isExposed();
    QSize bounds(0, 0);
    if (told) {
        const int rounding = qFuzzyCompare(w.devicePixelRatioF(), 1.0) ? 0 : 1;
        bounds = (w.size() - QSize(rounding, rounding)).expandedTo(QSize(0, 0));
    }
    m_fitted = true;
    m_appliedMinimum = m_wantedMinimum.boundedTo(bounds);
    m_appliedMaximum = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (told && !m_host && (smallest().width() > w.width() || smallest().height() > w.height()))
        installHost();
    w.setMinimumSize(m_appliedMinimum);
    w.setMaximumSize(m_appliedMaximum);
    Layout();
}

// Whether the window can take any size the screen gives it: its own limits let it be resized, up to the screen's size
// at least. A window of a fixed size, however large, cannot.
bool WindowScreenFit::canGrow(const QScreen& screen)
{
    takeWishes();
    const QSize output = screen.geometry().size();
    const QSize& least = m_wantedMinimum;
    const QSize& most = m_wantedMaximum;
    return most.width() > least.width() && most.height() > least.height() && most.width() >= output.width()
        && most.height() >= output.height();
}

// A window whose own minimum may not fit the output opens maximized there, within the bounds the compositor gives,
// where it can take them; any other opens within what it surely fits, its content scrolling where it must.
void WindowScreenFit::openWithinBounds()
{
    QWidget& w = m_window;
    QScreen* screen = screenOf();
    if (InWindowDialogs::CanPlaceWindows() || !w.isWindow() || !screen
        || (w.windowHandle() && w.windowHandle()->isVisible()) || w.windowState() != Qt::WindowNoState
        || !canGrow(*screen))
        return;
    const QSize framed = m_wantedMinimum.grownBy(Frame());
    const QSize sure = freeArea(*screen).size();
    if (framed.width() > sure.width() || framed.height() > sure.height())
        w.setWindowState(Qt::WindowMaximized);
}

// Where the program cannot place windows, the one handler of the window's state there: an ask of the program's (the
// title bar's button asks too) or a state the compositor tells. A maximize asked waits for the compositor's answer, a
// maximized state: what it tells before that was sent before it had the ask (the click's activation, a change of the
// focus). Only that answer or the program's own un-maximize ends the wait; after an un-maximize the compositor sizes
// the window until it tells another state.
void WindowScreenFit::waylandStateChanged(StateChange change, Qt::WindowStates states)
{
    if (InWindowDialogs::CanPlaceWindows())
        return;
    const bool maximized = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const WaylandState was = m_waylandState;
    if (maximized)
        m_waylandState = change == StateChange::Asked ? WaylandState::MaximizeAsked : WaylandState::Maximized;
    else if (change == StateChange::Asked)
        m_waylandState = was == WaylandState::Normal ? WaylandState::Normal : WaylandState::Maximized;
    else if (was == WaylandState::Maximized)
        m_waylandState = WaylandState::Normal;
    if (maximized)
        releaseLimits();
    if (change == StateChange::Told)
        QMetaObject::invokeMethod(this, &WindowScreenFit::stateChanged, Qt::QueuedConnection);
}

// The compositor's answer to a maximize gives the window a size it must take, so from the ask on nothing holds it to
// its limits.
void WindowScreenFit::releaseLimits()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    QWidget& w = m_window;
    takeWishes();
    m_fitted = true;
    m_appliedMinimum = QSize(0, 0);
    m_appliedMaximum = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w.setMinimumSize(m_appliedMinimum);
    w.setMaximumSize(m_appliedMaximum);
}

// A window that cannot grow to the screen is not left maximized: the program puts it back at the size it had. Back
// from maximized, a window has its own limits again.
void WindowScreenFit::stateChanged()
{
    QScreen* screen = screenOf();
    if (InWindowDialogs::CanPlaceWindows() || !screen)
        return;
    if (!(m_window.windowState() & Qt::WindowMaximized))
        Fit(screen, false);
    else if (!canGrow(*screen))
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
}

void WindowScreenFit::RemeasureFrame()
{
    if (m_window.isVisible() && frameToFit(measure()) != m_frameUsed)
        Fit();
}

void WindowScreenFit::Showing()
{
    // Before the window is mapped: it opens within its screen.
    watchScreen();
    openWithinBounds();
    Fit();
    if (m_window.testAttribute(Qt::WA_Moved))
        KeepOnScreen();
}

void WindowScreenFit::watchScreen()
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
    // The toolkit announces the program's asks, and each state the window system tells as well, right after it is
    // told (the event below): that announcement is no ask.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (std::exchange(m_toldUnannounced, std::nullopt) != state)
            waylandStateChanged(StateChange::Asked, state);
    });
    handle->installEventFilter(this);
    // A frame told anew (a resize handle once the fit lets the window be resized) moves no window: the room changes
    // all the same. Where the window manager placed the window stays its own choice.
    WindowFrameExtents::WhenChanged(handle, this, [this] { RemeasureFrame(); });
}

// A window manager frames a window before it shows it, without a word to the window; a frame other than the one the
// window was fitted with is seen once the window is exposed, and the window is fitted again after the exposure.
bool WindowScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && watched == m_window.windowHandle()) {
        const QWindow* handle = m_window.windowHandle();
        m_toldUnannounced = handle->windowState();
        waylandStateChanged(StateChange::Told, handle->windowStates());
    }
    if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The bounds the compositor gave are the window's once it shows.
                if (boundsGiven())
                    Fit();
                else
                    RemeasureFrame();
            },
            Qt::QueuedConnection);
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
    const int bars = m_side.BarsHeight();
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
        m_side.ContentResized();
    // The view changed: the control with the focus stays in it, from the window's opening on.
    Reveal(m_window.focusWidget());
}

QRect WindowScreenFit::ContentRect() const
{
    if (m_content)
        return m_content->rect();
    const int bars = m_side.BarsHeight();
    return QRect(0, bars, m_window.width(), std::max(0, m_window.height() - bars));
}

void WindowScreenFit::Reveal(QWidget* control) const
{
    if (!m_host || !m_content || !control || !m_content->isAncestorOf(control))
        return;
    const QRect place(control->mapTo(m_content, QPoint(0, 0)), control->size());
    const QSize view = m_host->viewport()->size();
    QScrollBar* across = m_host->horizontalScrollBar();
    QScrollBar* down = m_host->verticalScrollBar();
    across->setValue(WindowFit::Reveal(place.left(), place.width(), across->value(), view.width(), kRevealMargin));
    down->setValue(WindowFit::Reveal(place.top(), place.height(), down->value(), view.height(), kRevealMargin));
}

// The window's controls, and its layout where it has one, move into a scroll area that fills the window below its
// bars. Each keeps its place below the bars, its stacking and its shown state; the bars, the toolbar objects and the
// window's child windows stay the window's.
void WindowScreenFit::installHost()
{
    QWidget& w = m_window;
    QWidget* focused = w.focusWidget();
    auto* host = new ScrollHost(&w);
    host->setObjectName(QString::fromLatin1(kHostName));
    host->setFrameShape(QFrame::NoFrame);
    host->setFocusPolicy(Qt::NoFocus);
    host->setWidgetResizable(false);
    host->viewport()->setAutoFillBackground(false);
    auto* content = new ScrolledWindowContent([this](Graphics& g) { m_side.PaintContent(g); });
    const int bars = m_side.BarsHeight();
    if (QLayout* layout = w.layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() - bars);
        content->setLayout(layout);
        layout->setContentsMargins(margins);
    }
    const QObjectList children = w.children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || control == host || m_side.IsBar(control))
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
    if (!w.isWindow() || (!w.isVisible() && !w.testAttribute(Qt::WA_Moved)) || !InWindowDialogs::CanPlaceWindows())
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

void WindowScreenFit::FitPlacement(WindowDimensionsVBK& dims)
{
    WindowDimensionsVBK& d = dims;
    const QRect saved(d.LeftSet ? d.Left : m_window.geometry().left(), d.TopSet ? d.Top : m_window.geometry().top(),
        d.WidthSet ? d.Width : m_window.width(), d.HeightSet ? d.Height : m_window.height());
    QScreen* screen = QGuiApplication::screenAt(saved.center());
    if (!screen)
        screen = m_window.screen();
    if (!screen)
        return;
    Fit(screen);
    const QRect room = Room(screen);
    const QWidget& w = m_window;
    d.Width
        = std::clamp(d.Width, w.minimumWidth(), std::max(w.minimumWidth(), std::min(w.maximumWidth(), room.width())));
    d.Height = std::clamp(
        d.Height, w.minimumHeight(), std::max(w.minimumHeight(), std::min(w.maximumHeight(), room.height())));
    const QMargins frame = Frame();
    const QRect framed = QRect(d.Left, d.Top, d.Width, d.Height).marginsAdded(frame);
    const QPoint at = WindowFit::Within(framed, screen->availableGeometry()) + QPoint(frame.left(), frame.top());
    d.Left = at.x();
    d.Top = at.y();
}

QScopedValueRollback<bool> WindowScreenFit::GeometryChanged(bool told)
{
    if (!told)
        askGeometryMade();
    return QScopedValueRollback<bool>(m_toldGeometry, m_toldGeometry || told);
}

// The toolkit asks the window system for a new size with the place it last heard of, and for a new place with the size
// it last heard of; a late answer to an earlier request makes those the old ones, and the window manager then puts back
// the program's last move or resize. A change the program makes is asked again whole where that happened; not one it
// makes while it is told a change, which the window holds only in part until the telling is done.
void WindowScreenFit::askGeometryMade()
{
    QWindow* handle = m_window.windowHandle();
    if (m_toldGeometry || !handle || !m_window.isVisible() || m_window.windowState() != Qt::WindowNoState
        || handle->geometry() == m_window.geometry())
        return;
    handle->setGeometry(m_window.geometry());
}
