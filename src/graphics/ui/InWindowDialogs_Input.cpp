#include "graphics/ui/InWindowDialogs_Shown.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>

namespace InWindowDialogs {

namespace {

// The dialog that has the window's input now: the last one shown of those that shut that window out.
Shown* holderOf(const QWidget* window)
{
    const QList<QPointer<Shown>>& all = AllShown();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (Shown* shown = *it;
            shown && shown->Up() && (shown->Blocks == Blocks::Application || shown->Window == window))
            return shown;
    return nullptr;
}

// Whether the window stays in front of the other one: the window system keeps it above that window, so that it lies
// over a dialog shown inside it (a message that came while the dialog was up).
bool staysInFrontOf(const QWidget* window, const QWidget* other)
{
    const QWindow* handle = window->windowHandle();
    return handle && other->windowHandle() && handle->transientParent() == other->windowHandle();
}

// The dialog that shuts the widget's input out, if one does: the widget lies outside the dialog that has its window's
// input. Of the other windows, an open menu (only the dialog can have opened one), a window the toolkit holds modal
// itself and one in front of the dialog's window are left to themselves: nothing a person sees in front is deaf.
Shown* shutOutBy(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QWidget* window = widget->window();
    Shown* holder = holderOf(window);
    if (!holder || Within(widget, holder->Dialog))
        return nullptr;
    if (holder->Window != window
        && (window->windowType() == Qt::Popup || window->isModal() || staysInFrontOf(window, holder->Window)))
        return nullptr;
    return holder;
}

// The widgets a shortcut serves: its own, an action's (through the menus it is in, up to their bar).
void addOwners(QObject* object, QList<QWidget*>& owners, int depth = 0)
{
    if (!object || depth > 8)
        return;
    if (auto* action = qobject_cast<QAction*>(object)) {
        for (QObject* associated : action->associatedObjects())
            addOwners(associated, owners, depth + 1);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        addOwners(menu->menuAction(), owners, depth + 1);
    } else if (auto* shortcut = qobject_cast<QShortcut*>(object)) {
        addOwners(shortcut->parent(), owners, depth + 1);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        owners.append(widget);
    }
}

class InputWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            return servesNoShortcut(watched, *static_cast<QShortcutEvent*>(event));
        case QEvent::ShortcutOverride:
            // The key of an unserved shortcut on its way to the focus: taken as a key, not offered to it again.
            if (!m_sentTo || watched != m_sentTo || static_cast<QKeyEvent*>(event)->keyCombination() != m_sentKeys)
                return false;
            event->accept();
            return true;
        case QEvent::FocusIn:
            // The window's code gave the focus to one of its controls: it goes back into the dialog.
            if (Shown* holder = shutOutBy(qobject_cast<QWidget*>(watched)))
                QTimer::singleShot(0, holder, [holder] { holder->FocusInto(); });
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Refused: the window under the shade takes no drop.
            if (!shutOutBy(qobject_cast<QWidget*>(watched)))
                return false;
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            if (!shutOutBy(qobject_cast<QWidget*>(watched)))
                return false;
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    // A shortcut of what a dialog shuts out is not served: its key goes to the control that has the focus, as it does
    // in a window a modal window shuts out (there the Quit command's keys still quit). The toolkit tries the shortcuts
    // first for a key the program sends, which would bring the same shortcut back here.
    bool servesNoShortcut(QObject* receiver, const QShortcutEvent& event)
    {
        QList<QWidget*> owners;
        addOwners(receiver, owners);
        if (owners.isEmpty())
            return false;
        for (const QWidget* owner : owners)
            if (!shutOutBy(owner))
                return false;
        QWidget* focus = QApplication::focusWidget();
        if (focus && !shutOutBy(focus) && !event.key().isEmpty() && !m_sentTo) {
            const QKeyCombination keys = event.key()[0];
            const QScopedValueRollback<QPointer<QWidget>> sentTo(m_sentTo, focus);
            const QScopedValueRollback sentKeys(m_sentKeys, keys);
            QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
            QCoreApplication::sendEvent(focus, &press);
        }
        return true;
    }

    QPointer<QWidget> m_sentTo;
    QKeyCombination m_sentKeys;
};

} // namespace

void WatchInput()
{
    // The application's for the rest of its life: a dialog may be shown in a window at any time.
    static QPointer<InputWatch> watch;
    if (watch || !qApp)
        return;
    watch = new InputWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace InWindowDialogs
