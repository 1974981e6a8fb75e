#include "shell/QuitKeys.h"

#include "platform/ApplicationState.h"
#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <utility>

namespace QuitKeys {

namespace {

void quitSoon();

// A key that reaches a window of the program but was served by no shortcut.
class UnservedKeyFilter : public QObject
{
public:
    explicit UnservedKeyFilter(const QKeySequence& keys)
        : m_keys(keys)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() || QKeySequence(key->keyCombination()).matches(m_keys) != QKeySequence::ExactMatch)
            return QObject::eventFilter(watched, event);
        quitSoon();
        return true;
    }

private:
    QKeySequence m_keys;
};

// The window system's key presses for a window that a modal window shuts out: the toolkit drops them before any
// shortcut or filter of its own could see them, so the Quit keys are told apart here, by the keyboard's own map.
class BlockedWindowKeyFilter : public QAbstractNativeEventFilter
{
public:
    BlockedWindowKeyFilter(xcb_connection_t* connection, const QKeySequence& keys)
        : m_connection(connection)
    {
        const QKeyCombination combination = keys.isEmpty() ? QKeyCombination() : keys[0];
        const int key = int(combination.key());
        // Only a letter with modifiers is looked for: the Quit command's keys on this desktop.
        if (keys.count() == 1 && key >= Qt::Key_A && key <= Qt::Key_Z) {
            m_lower = xcb_keysym_t('a' + (key - Qt::Key_A));
            m_upper = xcb_keysym_t('A' + (key - Qt::Key_A));
            const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
            m_state = (modifiers & Qt::ControlModifier ? XCB_MOD_MASK_CONTROL : 0)
                | (modifiers & Qt::ShiftModifier ? XCB_MOD_MASK_SHIFT : 0)
                | (modifiers & Qt::AltModifier ? XCB_MOD_MASK_1 : 0)
                | (modifiers & Qt::MetaModifier ? XCB_MOD_MASK_4 : 0);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* press = X11Connection::EventOf<xcb_key_press_event_t>(eventType, message, XCB_KEY_PRESS);
        if (!press || m_lower == 0)
            return false;
        // Caps Lock, Num Lock and the like do not count.
        constexpr uint16_t kModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        if ((press->state & kModifiers) != m_state || !isShutOut(press->event) || !isQuitLetter(press->detail))
            return false;
        quitSoon();
        return true;
    }

private:
    // One of the program's windows that the front modal window does not own: the toolkit lets no key reach it.
    static bool isShutOut(xcb_window_t id)
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal)
            return false;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle() && window->winId() == id)
                return window != modal && !modal->isAncestorOf(window, QWindow::IncludeTransients);
        return false;
    }

    // Whether the key is the letter on any of its levels, as the keyboard is mapped now.
    bool isQuitLetter(xcb_keycode_t code) const
    {
        xcb_get_keyboard_mapping_reply_t* reply
            = xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, code, 1), nullptr);
        if (!reply)
            return false;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int count = xcb_get_keyboard_mapping_keysyms_length(reply);
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = symbols[i] == m_lower || symbols[i] == m_upper;
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection;
    xcb_keysym_t m_lower = 0;
    xcb_keysym_t m_upper = 0;
    uint16_t m_state = 0;
};

// What Install put in place for the application: its Quit command and the filters that take the keys for it.
struct Installed
{
    std::function<void()> quit;
    std::unique_ptr<UnservedKeyFilter> unserved;
    std::unique_ptr<BlockedWindowKeyFilter> blocked;
};

Installed& installed()
{
    return ApplicationState<Installed>::Of(*qGuiApp);
}

void quitSoon()
{
    QTimer::singleShot(0, qApp, [] {
        if (const std::function<void()> quit = installed().quit)
            quit();
    });
}

} // namespace

void Install(const QKeySequence& keys, std::function<void()> quit)
{
    if (!qGuiApp)
        return;
    Installed& now = installed();
    now = Installed();
    now.quit = std::move(quit);
    if (keys.isEmpty())
        return;
    now.unserved = std::make_unique<UnservedKeyFilter>(keys);
    qGuiApp->installEventFilter(now.unserved.get());
    xcb_connection_t* connection = X11Connection::Get();
    if (!connection)
        return;
    now.blocked = std::make_unique<BlockedWindowKeyFilter>(connection, keys);
    qGuiApp->installNativeEventFilter(now.blocked.get());
}

} // namespace QuitKeys
