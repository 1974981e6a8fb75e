#include "shell/ShellApplication.h"

#include "platform/SystemLog.h"
#include "shell/AppObject.h"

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

} // namespace

ShellApplication::ShellApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_previousTerminate(std::set_terminate(onTerminate))
{
}

ShellApplication::~ShellApplication()
{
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
