#include "bugreport/BugReporter.h"
#include "bugreport/CrashReportFile.h"
#include "mainwindow/PresetMenuItemVBK.h"
#include "mainwindow/wndMain.h"
#include "online/OnlineServices.h"
#include "online/VelbrookUpdates.h"
#include "online/WebNotices.h"
#include "online/wndUpdateAvailable.h"
#include "online/wndWebNotice.h"
#include "prefs/ShowPreferencesWindow.h"
#include "setup/wndInitialSetup.h"
#include "shell/ProgramMain.h"
#include "shell/ShellHooks.h"
#include "shell/menuMain.h"

// Fills the shell's entry points with the windows and services built above it, then runs the program.
int main(int argc, char** argv)
{
    ShellHooks& hooks = Shell::Hooks();
    hooks.NewMainWindow = [] {
        auto* window = new wndMain;
        window->ConfigureControls();
        return static_cast<QWidget*>(window);
    };
    hooks.IsMainWindow = [](const QWidget* window) { return qobject_cast<const wndMain*>(window) != nullptr; };
    hooks.AddNewItem = [](QWidget* window, const FolderItem& item) {
        if (auto* main = qobject_cast<wndMain*>(window))
            main->AddNewItem(item);
    };
    hooks.BugReporterInitialize = [] { BugReporter::Initialize(); };
    hooks.CrashLogCheck = [] { BugReporter::CrashLogCheck(); };
    hooks.HandleCrash = [](std::exception_ptr error) {
        // A failure that went through std::terminate has already written this run's report: it joins the log.
        BugReporter::HandleCrash(QStringLiteral("RuntimeException"), error, CrashReportFile::ThisRun(), QString());
    };
    hooks.CreateWebNoticeChecker = [] { OnlineServices::CreateWebNoticeChecker(); };
    hooks.ConfigureSU = [] { OnlineServices::StandardInitialize_ConfigureSU(); };
    hooks.ShowCheckForUpdates = [](bool userInitiated) { OnlineServices::ShowCheckForUpdates(userInitiated); };
    hooks.SetAutomaticChecking = [](bool on) { OnlineServices::SetAutomaticChecking(on); };
    hooks.CheckForWebNotices = [] { OnlineServices::CheckForWebNotices(); };
    hooks.ShowSuggestUpgrade = [] { OnlineServices::ShowSuggestUpgrade(); };
    VelbrookUpdates::SetUpdateWindowOpener(&wndUpdateAvailable::ShowFor);
    WebNotices::SetNoticeWindows({ [](const WebNotices::Notice& notice) { (new wndWebNotice(notice))->Show(true); },
        [](qint64 uuid) { return wndWebNotice::FindOpen(uuid) != nullptr; } });
    hooks.RunInitialSetup = &wndInitialSetup::RunInitialSetup;
    hooks.ShowPreferencesWindow = &PreferencesWindow::ShowPreferencesWindow;
    hooks.CreatePresetsMenu = &PresetMenuItemVBK::CreateMenu;
    hooks.ShowInteractiveBugReporter = &BugReporter::ShowInteractiveBugReporter;
    OnlineServices::CurrentHooks().RemoveCheckForUpdatesItem
        = [] { menuMain::Instance().RemoveItem(QStringLiteral("HelpCheckforUpdates")); };
    return ProgramMain(argc, argv);
}
