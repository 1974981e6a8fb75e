#include "shell/ProgramMain.h"

#include "job/LocalPreferences.h"
#include "platform/FileSizeSignal.h"
#include "platform/SystemLog.h"
#include "platform/ToolkitEndBound.h"
#include "shell/ApplicationMenuHandlers.h"
#include "shell/AppObject.h"
#include "shell/menuMain.h"
#include "shell/QuitRequests.h"
#include "shell/ShellApplication.h"
#include "shell/ShellHooks.h"

#include <QTimer>

int ProgramMain(int argc, char** argv)
{
    FileSizeSignal::Ignore();
    ShellApplication application(argc, argv);
    // Goes just before the application: the toolkit's end, past the program's own, is bounded where it can hang.
    ToolkitEndBound toolkitEnd(ShellApplication::platformName().startsWith(QLatin1String("wayland")));
    ShellApplication::setApplicationName(QStringLiteral("Tarnwick 2"));
    ShellApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    ShellApplication::setDesktopFileName(QStringLiteral("com.velbrooksw.Tarnwick"));
    // Start-up's own modal windows must not end the program when they close; the application object turns this on
    // once start-up has finished.
    ShellApplication::setQuitOnLastWindowClosed(false);
    const ScopedSystemLog log(&SystemLog::ToStderrAndSyslog);
    // The preset store loads and saves with the preference store.
    LocalPreferences::InstallPreferenceHooks();
    App::Object app;
    menuMain::Instance();
    ApplicationMenuHandlers::ApplicationAddMenuHandlers();
    QuitRequests::Install();
    try {
        QStringList documents = ShellApplication::arguments();
        documents.removeFirst();
        app.SetLaunchDocuments(documents);
        QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
        const int code = ShellApplication::exec();
        // A quit request has run the sequence already; a loop that ended otherwise (a refused instance) runs it here.
        app.Event_Close();
        toolkitEnd.SetExitCode(code);
        return code;
    } catch (...) {
        app.Event_UnhandledException(std::current_exception());
        return 1;
    }
}
