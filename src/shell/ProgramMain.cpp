#include "shell/ProgramMain.h"

#include "platform/Presenter.h"
#include "platform/SystemBeep.h"
#include "platform/SystemLog.h"
#include "graphics/ui/KeyboardAccess.h"
#include "job/LocalPreferences.h"
#include "shell/AppObject.h"
#include "shell/CoreApplication.h"
#include "shell/ApplicationMenuHandlers.h"
#include "shell/BusinessMenu.h"
#include "shell/ShellHooks.h"
#include "shell/menuMain.h"
#include "shell/menuMainItems.h"
#include "shell/ShellApplication.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

// The framework's plain message box; where no one can see a window it is only logged.
int plainMessageBox(const Presenter::MessageRequest& request)
{
    SystemLog::Log(request.explanation.isEmpty() ? request.message : request.message + ' ' + request.explanation);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 0;
    QMessageBox box(QMessageBox::NoIcon, QString(), request.message, QMessageBox::Ok);
    box.setInformativeText(request.explanation);
    // Messages name files: their text is never read as markup.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    ShellApplication application(argc, argv);
    ShellApplication::setApplicationName(QStringLiteral("Tarnwick 2"));
    ShellApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    ShellApplication::setDesktopFileName(QStringLiteral("com.velbrooksw.Tarnwick"));
    // Start-up's own modal windows must not end the program when they close; the application object turns this on
    // once start-up has finished.
    ShellApplication::setQuitOnLastWindowClosed(false);
    SystemLog::EnableSyslog(true);
    // The preset store loads and saves with the preference store.
    LocalPreferences::InstallPreferenceHooks();
    // The plain box stands in unless the caller installed a presenter of its own.
    if (Presenter::Handler installed = Presenter::SetHandler(plainMessageBox))
        Presenter::SetHandler(std::move(installed));
    if (SystemBeep::Handler installed = SystemBeep::SetHandler([] { ShellApplication::beep(); }))
        SystemBeep::SetHandler(std::move(installed));
    App::Object app;
    menuMain::Instance();
    KeyboardAccess::SetSource(CoreApplication::ButtonsAcceptFocus);
    ApplicationMenuHandlers::ApplicationAddMenuHandlers();
    // The menu of the maker's other applications is built and, as on the desktop the program came from, not shown.
    if (!Shell::Hooks().CreateBusinessMenu)
        Shell::Hooks().CreateBusinessMenu = [] { BusinessMenu::StandardInitialize_CreateBusinessMenu(); };
    if (!Shell::Hooks().HideOnlineHelpItems)
        Shell::Hooks().HideOnlineHelpItems = [] {
            HelpHelp()->setVisible(false);
            OfficialHelpDivider()->setVisible(false);
        };
    try {
        QStringList documents = ShellApplication::arguments();
        documents.removeFirst();
        app.SetLaunchDocuments(documents);
        QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
        const int code = ShellApplication::exec();
        app.Event_Close();
        return code;
    } catch (...) {
        app.Event_UnhandledException(std::current_exception());
        return 1;
    }
}
