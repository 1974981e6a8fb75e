/*
 * Turns a dialog into a child of its owner's window and keeps it sized, placed and stacked there
 * while it is shown. Embed decides and reparents; from then on a Shown, owned by the dialog,
 * reacts to show, hide and resize events through its event filter. Showing runs begin, which lays
 * the shade, places, stacks and queues the focus; hiding runs end, which removes the shade and may
 * return the focus. The list from AllShown ties the dialogs together, its order setting both the
 * stacking and which dialog holds the input.
 */
#include "graphics/ui/InWindowDialogs.h"

#include "graphics/ui/InWindowDialogs_Shown.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace InWindowDialogs {

namespace {

Seam<PlacingSource>& placingSeam()
{
    static Seam<PlacingSource> seam;
    return seam;
}

// The window's content: below the bars along its top (its menu bar and toolbar), which a dialog leaves in sight.
QRect contentOf(const QWidget& window)
{
    int top = 0;
    // Children come in no order of height, so passes repeat until none lowers the edge. With a
    // toolbar at y 24 to 55 listed before a menu bar at 0 to 23, the first pass gives 24, the
    // second 56, the third ends it. A bar that doesn't touch the stack at the top isn't counted.
    for (bool lower = true; lower;) {
        lower = false;
        for (QObject* child : window.children()) {
            const auto* bar = qobject_cast<QWidget*>(child);
            if (!bar || bar->isHidden() || !(qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)))
                continue;
            if (bar->y() <= top && bar->geometry().bottom() + 1 > top) {
                top = bar->geometry().bottom() + 1;
                lower = true;
            }
        }
    }
    return QRect(0, top, window.width(), std::max(0, window.height() - top));
}

// The least size the dialog can take: its minimum, or its layout's, else the size it has.
QSize leastOf(const QWidget& dialog)
{
    QSize least = dialog.minimumSize();
    if (dialog.layout())
        least = least.expandedTo(dialog.minimumSizeHint());
    return least.isEmpty() ? dialog.size() : least;
}

// The shade over the window's content while a dialog is shown in it, darker in a line round the dialog.
class Shade : public QWidget
{
public:
    Shade(QWidget* window, QWidget* dialog)
        : QWidget(window)
        , m_dialog(dialog)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 48));
        // The dialog's geometry is in the window's coordinates, the painter's in the shade's: with
        // the shade at y 56, a dialog at y 100 is painted at y 44. The dialog covers all but the
        // outer pixel.
        if (m_dialog)
            painter.fillRect(m_dialog->geometry().translated(-pos()).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 96));
    }

private:
    QPointer<QWidget> m_dialog;
};

} // namespace

QList<QPointer<Shown>>& AllShown()
{
    static QList<QPointer<Shown>> shown;
    return shown;
}

bool Within(const QWidget* widget, const QWidget* dialog)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == dialog)
            return true;
    return false;
}

Shown::Shown(QWidget* dialog, QWidget* window, Place place, InWindowDialogs::Blocks blocks)
    : QObject(dialog)
    , Blocks(blocks)
    , Dialog(dialog)
    , Window(window)
    , m_place(place)
{
    dialog->installEventFilter(this);
    window->installEventFilter(this);
    AllShown().append(this);
}

// The dialog goes, with its window perhaps: the focus is the window's own business then.
Shown::~Shown()
{
    // Cleared first so that end() only takes the shade away and moves no focus.
    m_focusBefore = nullptr;
    end();
    AllShown().removeAll(this);
}

bool Shown::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Hiding the window also sends the dialog a Hide, but isHidden() holds only when the dialog
    // itself was hidden, so it stays up through its window's hiding.
    if (watched == Dialog) {
        if (type == QEvent::Show)
            begin();
        else if (type == QEvent::Hide && Dialog->isHidden())
            end();
        else if (type == QEvent::Resize || type == QEvent::LayoutRequest)
            place();
    } else if (watched == Window) {
        if (type == QEvent::Resize || type == QEvent::LayoutRequest)
            place();
        // A control the window makes later would lie above the dialog.
        else if (type == QEvent::ChildAdded && m_up)
            QTimer::singleShot(0, this, [this] { restack(); });
    }
    return QObject::eventFilter(watched, event);
}

void Shown::begin()
{
    // A second Show while up, as when the window comes back, must not lay another shade or
    // overwrite the remembered focus.
    if (m_up || !Window)
        return;
    // Set before place() and restack(), which both pass over a dialog that isn't up.
    m_up = true;
    // Moved to the end, since restack() raises in list order and the input goes to the last match.
    AllShown().removeAll(this);
    AllShown().append(this);
    if (QWidget* before = Window->focusWidget(); before && !Within(before, Dialog))
        m_focusBefore = before;
    m_shade = new Shade(Window, Dialog);
    m_shade->show();
    place();
    restack();
    WatchInput();
    // After the dialog's own showing, which may choose its focus.
    QTimer::singleShot(0, this, [this] { FocusInto(); });
}

void Shown::end()
{
    // Runs once per showing: the destructor calls this again after an ordinary hide.
    if (!std::exchange(m_up, false))
        return;
    delete m_shade;
    // The focus goes back only if nothing else took it meanwhile: the window has none, holds it
    // itself, or it is still in the dialog.
    QWidget* now = Window ? Window->focusWidget() : nullptr;
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled()
        && (!now || now == Window || Within(now, Dialog)))
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

void Shown::place()
{
    if (!m_up || !Window || !Dialog || m_placing)
        return;
    // Resizing the dialog here sends it a Resize, which the event filter would turn into another
    // place().
    const QScopedValueRollback placing(m_placing, true);
    const QRect content = contentOf(*Window);
    // The least size wins over the content: a 500x400 dialog with a least size of 200x350 in
    // 400x300 content becomes 400x350. The clamps at 0 below then keep its top left corner in the
    // content, and it overhangs at the bottom.
    const QSize size = Dialog->size().boundedTo(content.size()).expandedTo(leastOf(*Dialog));
    if (size != Dialog->size())
        Dialog->resize(size);
    const int x = content.left() + std::max(0, (content.width() - size.width()) / 2);
    const int y
        = m_place == Place::Top ? content.top() : content.top() + std::max(0, (content.height() - size.height()) / 2);
    Dialog->move(x, y);
    if (m_shade) {
        m_shade->setGeometry(content);
        m_shade->update();
    }
}

// Every dialog of the window over its controls, each above the ones shown before it, its shade right under it.
void Shown::restack()
{
    // With A shown before B, this ends as A's shade, A, B's shade, B, so B's shade also darkens A.
    for (const QPointer<Shown>& shown : AllShown())
        if (shown && shown->Window == Window && shown->Up()) {
            if (shown->m_shade)
                shown->m_shade->raise();
            shown->Dialog->raise();
        }
}

void Shown::FocusInto() const
{
    if (!Up())
        return;
    if (const QWidget* now = Window->focusWidget(); now && Within(now, Dialog))
        return;
    QWidget* target = Dialog->focusWidget();
    if (!target || target == Dialog) {
        target = nullptr;
        for (QPushButton* button : Dialog->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisibleTo(Dialog) && button->isEnabled())
                target = button;
    }
    // The focus chain is a ring through the whole window, hence the ancestor test and the stop on
    // coming back to the dialog. It is walked only if no target was found above.
    for (QWidget* next = Dialog->nextInFocusChain(); !target && next && next != Dialog; next = next->nextInFocusChain())
        if (Dialog->isAncestorOf(next) && next->isVisibleTo(Dialog) && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus))
            target = next;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

bool CanPlaceWindows()
{
    // A source put in by ScopedWindowPlacing answers first, and so steers Embed too.
    if (const PlacingSource source = placingSeam().Get())
        return source();
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool Embed(QWidget* dialog, QWidget* owner, Place place, Blocks blocks)
{
    // All refusals come before the first change, so a false answer leaves the dialog as it was.
    if (!dialog || !owner || CanPlaceWindows())
        return false;
    QWidget* window = owner->window();
    if (window == dialog || !window->isVisible() || window->windowType() == Qt::Popup)
        return false;
    const QSize least = leastOf(*dialog);
    const QSize room = contentOf(*window).size();
    if (least.width() > room.width() || least.height() > room.height())
        return false;
    // A window of its own no longer: a part of the window, of the type that keeps Tab among its own controls.
    dialog->setParent(window, (dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::SubWindow);
    // A child widget paints no background by default, so the shade and the window would show
    // through.
    dialog->setAutoFillBackground(true);
    // Changing the parent hides the dialog, so the caller has to show it afterwards; that Show
    // event is what starts begin().
    new Shown(dialog, window, place, blocks);
    return true;
}

QWidget* WindowOf(QWidget* widget)
{
    QWidget* window = widget;
    // The SubWindow type that Embed sets is what stops the climb at an embedded dialog. Null gives
    // null.
    while (window && !window->isWindow() && window->windowType() != Qt::SubWindow)
        window = window->parentWidget();
    return window;
}

bool ShutsOut(const QWidget* window)
{
    // The argument is compared with the top-level window itself, so a control inside it matches
    // only application-wide blocking.
    for (const QPointer<Shown>& shown : AllShown())
        if (shown && shown->Up() && (shown->Blocks == Blocks::Application || shown->Window == window))
            return true;
    return false;
}

bool IsDialogPart(const QWidget* widget)
{
    // Only the dialog or shade itself matches, not the controls inside, and an embedded dialog
    // counts even while hidden.
    for (const QPointer<Shown>& shown : AllShown())
        if (shown && widget && (shown->Dialog == widget || shown->IsShade(widget)))
            return true;
    return false;
}

} // namespace InWindowDialogs

ScopedWindowPlacing::ScopedWindowPlacing(InWindowDialogs::PlacingSource source)
    : Scoped(InWindowDialogs::placingSeam(), std::move(source))
{
}
