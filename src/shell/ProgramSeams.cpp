#include "shell/ProgramSeams.h"

#include "bugreport/BugReporter.h"
#include "bugreport/CrashReportFile.h"
#include "files/FileIcons.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/ui/FileDialogBackend.h"
#include "graphics/ui/KeyboardAccess.h"
#include "mainwindow/PresetMenuItemVBK.h"
#include "mainwindow/wndMain.h"
#include "online/OnlineServices.h"
#include "online/VelbrookUpdates.h"
#include "online/WebNotices.h"
#include "online/wndUpdateAvailable.h"
#include "online/wndWebNotice.h"
#include "platform/Presenter.h"
#include "platform/SystemBeep.h"
#include "prefs/ShowPreferencesWindow.h"
#include "setup/wndInitialSetup.h"
#include "shell/BusinessMenu.h"
#include "shell/CoreApplication.h"
#include "shell/menuMain.h"
#include "shell/menuMainItems.h"
#include "shell/PlainMessageBox.h"
#include "shell/ShellHooks.h"
#include "ui/windows/WindowPlacementPrefs.h"

#include <QApplication>
#include <QMenu>

namespace {

void installShellHooks()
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
    hooks.PlaceReopenedMainWindow = [](QWidget* window) {
        if (auto* main = qobject_cast<wndMain*>(window)) {
            const WindowPrefs saved = WindowPlacementPrefs::GetPrefsWindowValue(QStringLiteral("WindowMain"));
            main->PositionWindowStrVBK(saved.Top, saved.Left, saved.Width, saved.Height);
        }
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
    hooks.AskToRate = &CoreApplication::AskToRate;
    hooks.CheckForWebNotices = [] { OnlineServices::CheckForWebNotices(); };
    hooks.ShowSuggestUpgrade = [] { OnlineServices::ShowSuggestUpgrade(); };
    hooks.RunInitialSetup = &wndInitialSetup::RunInitialSetup;
    hooks.ShowPreferencesWindow = &PreferencesWindow::ShowPreferencesWindow;
    hooks.CreatePresetsMenu = &PresetMenuItemVBK::CreateMenu;
    hooks.ShowInteractiveBugReporter = &BugReporter::ShowInteractiveBugReporter;
    // The menu of the maker's other applications is built and, as on the desktop the program came from, not shown.
    hooks.CreateBusinessMenu = [] { BusinessMenu::StandardInitialize_CreateBusinessMenu(); };
    hooks.HideOnlineHelpItems = [] {
        HelpHelp()->setVisible(false);
        OfficialHelpDivider()->setVisible(false);
    };
    // OpenWindows stays empty: its default (the window list) is the program's.
    OnlineServices::CurrentHooks().RemoveCheckForUpdatesItem
        = [] { menuMain::Instance().RemoveItem(QStringLiteral("HelpCheckforUpdates")); };
}

} // namespace

// Seams whose empty value already is the desktop's own part (modal sessions, pop-up menus, the colour picker, the
// URL openers, the clock, the system log) are left as they are. Speech keeps no backend: this desktop has no speech
// engine, so its items stay disabled.
ProgramSeams::ProgramSeams()
    : m_panels(&FileDialogBackend::Run)
    , m_presenter(&PlainMessageBox)
    , m_beep(&QApplication::beep)
    , m_keyboardAccess(&CoreApplication::ButtonsAcceptFocus)
    , m_icons(&FolderItemExtension::IconVBK)
    , m_updateWindow(&wndUpdateAvailable::ShowFor)
    , m_noticeWindows({ [](const WebNotices::Notice& notice) { (new wndWebNotice(notice))->Show(true); },
          [](qint64 uuid) { return wndWebNotice::FindOpen(uuid) != nullptr; } })
    , m_previousShellHooks(Shell::Hooks())
    , m_previousOnlineHooks(OnlineServices::CurrentHooks())
{
    installShellHooks();
}

ProgramSeams::~ProgramSeams()
{
    OnlineServices::CurrentHooks() = m_previousOnlineHooks;
    Shell::Hooks() = m_previousShellHooks;
}
