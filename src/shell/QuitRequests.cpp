#include "shell/QuitRequests.h"

#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "graphics/ui/InWindowDialogs.h"
#include "platform/SystemLog.h"
#include "platform/X11Connection.h"
#include "shell/menuMain.h"
#include "shell/QuitKeys.h"
#include "shell/ShellHooks.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace QuitRequests {

namespace {

// The signal handler's end of a socket pair: the handler only writes a byte, the event loop reads it.
int g_signalWriteEnd = -1;

void onQuitSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalWriteEnd, &byte, 1);
    errno = saved;
}

// The application object runs the quit sequence on this request, before the event loop ends. Queued: the
// sequence turns the event loop while it waits for a run to stop, which must not happen inside the toolkit's
// handling of a window system event.
void requestQuit()
{
    GlobalMethods::ForceQuit();
}

void installSignals()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        SystemLog::Log(QStringLiteral("Quit signals are not caught: no socket pair."));
        return;
    }
    g_signalWriteEnd = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [readEnd = ends[0]] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof bytes) > 0) { }
        requestQuit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGHUP, SIGINT }) {
        // A signal the program was started with ignored stays ignored: "nohup tarnwick &" outlives its terminal.
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool isMain(const QWidget* window)
{
    const auto& isMainWindow = Shell::Hooks().IsMainWindow;
    return isMainWindow && isMainWindow(window);
}

// The window manager's close of a main window that a modal window blocks.
class BlockedCloseFilter : public QAbstractNativeEventFilter
{
public:
    explicit BlockedCloseFilter(xcb_connection_t* connection)
        : m_protocols(X11Connection::Atom(connection, "WM_PROTOCOLS"))
        , m_deleteWindow(X11Connection::Atom(connection, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* client = X11Connection::EventOf<xcb_client_message_event_t>(eventType, message, XCB_CLIENT_MESSAGE);
        if (!client || client->format != 32 || client->type != m_protocols || client->data.data32[0] != m_deleteWindow)
            return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || modal->winId() == client->window || !isMainWindow(client->window))
            return false;
        requestQuit();
        return true;
    }

private:
    static bool isMainWindow(xcb_window_t id)
    {
        for (QWidget* window : Shell::OpenWindows())
            if (window->internalWinId() == id && isMain(window))
                return true;
        return false;
    }

    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
};

// The window system's close of a main window that a dialog shown inside it shuts out (where the program cannot place
// windows): a close the toolkit would otherwise hand to the window, which then asks about the run as if nothing were
// up. The same as the close of a main window a modal window blocks.
class ShutOutCloseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        const auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !InWindowDialogs::ShutsOut(window) || !isMain(window))
            return false;
        event->ignore();
        requestQuit();
        return true;
    }
};

void installBlockedClose()
{
    if (qApp && !InWindowDialogs::CanPlaceWindows())
        qApp->installEventFilter(new ShutOutCloseFilter(qApp));
    xcb_connection_t* connection = X11Connection::Get();
    if (!connection)
        return;
    static BlockedCloseFilter filter(connection);
    qGuiApp->installNativeEventFilter(&filter);
}

} // namespace

void Install()
{
    installSignals();
    installBlockedClose();
    if (const QAction* quit = menuMain::Instance().Item(QStringLiteral("FileQuit")))
        QuitKeys::Install(quit->shortcut(), [] { menuMain::Instance().Perform(QStringLiteral("FileQuit")); });
    // The session manager may end the program without a quit request once it has asked for its data.
    if (qGuiApp)
        QObject::connect(
            qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [](QSessionManager&) { CorePreferences::Save(); });
}

} // namespace QuitRequests
