#include "shell/ShellApplication.h"

#include "platform/SystemLog.h"
#include "shell/AppObject.h"

#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void onTerminate()
{
    // Only the main thread may show the report; any other thread, or a second failure, ends the process here.
    static std::atomic<bool> entered { false };
    const bool onMainThread
        = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    std::exception_ptr error = std::current_exception();
    if (!entered.exchange(true) && onMainThread && error)
        ShellApplication::Crash(error);
    SystemLog::Log(QStringLiteral("The program was terminated."));
    std::_Exit(1);
}

// What the program copied last, given back while the window system's connection is still up: Qt 6.4's Wayland
// clipboard frees it neither at the application's end nor when it is emptied. Where the toolkit frees it as the
// clipboard is emptied, the pointer to it is null by then.
void handBackTheClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        return;
    const QPointer<QMimeData> copied = const_cast<QMimeData*>(clipboard->mimeData());
    clipboard->clear();
    delete copied.data();
}

} // namespace

ShellApplication::ShellApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_previousTerminate(std::set_terminate(onTerminate))
{
}

ShellApplication::~ShellApplication()
{
    // On X11 the toolkit frees it itself, after handing it to the desktop's clipboard keeper.
    if (platformName().startsWith(QLatin1String("wayland")))
        handBackTheClipboard();
    std::set_terminate(m_previousTerminate);
}

bool ShellApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Crash(std::current_exception());
        return true;
    }
}

void ShellApplication::Crash(std::exception_ptr error)
{
    if (App::Object* app = App::Instance()) {
        app->Event_UnhandledException(error);
        return;
    }
    SystemLog::Log(QStringLiteral("Unhandled exception before the application object existed."));
    std::_Exit(1);
}
