#pragma once

#include "platform/FolderItem.h"

#include <QList>

#include <exception>
#include <functional>

class QMenu;
class QWidget;

// The entry points through which the shell reaches the layers built above it (main window, first-run setup,
// updates and notices, bug reporter, menu bar). The program's main() fills them in; one left empty does the least:
// nothing, except where noted.
struct ShellHooks
{
    // Bug reporter: the emergency reserve, the previous run's crash log, and the report of an exception nothing
    // caught (modal; returns when the report window closes). Empty HandleCrash: the exception is only logged.
    std::function<void()> BugReporterInitialize;
    std::function<void()> CrashLogCheck;
    std::function<void(std::exception_ptr)> HandleCrash;

    // First-run setup shown modally; it sets "CompletedInitialSetup" when finished. Empty: setup counts as done.
    std::function<void()> RunInitialSetup;
    // The "Preferences..." command: the open Preferences window brought back, or a new one.
    std::function<void(bool bringToFront)> ShowPreferencesWindow;
    // The unsupported-system warning, shown modally.
    std::function<void()> ShowSuggestUpgrade;

    // Updates and notices: the notice socket and its six-hour timer, the updater set-up, a silent or user-asked
    // update check, the appcast updater's automatic checking (empty: no appcast updater), the rating prompt and the
    // notice query.
    std::function<void()> CreateWebNoticeChecker;
    std::function<void()> ConfigureSU;
    std::function<void(bool userInitiated)> ShowCheckForUpdates;
    std::function<void(bool on)> SetAutomaticChecking;
    std::function<void()> AskToRate;
    std::function<void()> CheckForWebNotices;

    // Menu bar: hides the online Help items; builds the menu of the maker's other applications.
    std::function<void()> HideOnlineHelpItems;
    std::function<void()> CreateBusinessMenu;
    // Empties the Presets menu and builds it again from the preset store (at every menu-enable pass).
    std::function<void(QMenu* presetsMenu)> CreatePresetsMenu;

    // A new interactive bug report window.
    std::function<void(bool hideFeatureFields, int featureID, const QString& featureName)> ShowInteractiveBugReporter;

    // Main window: a new one with its controls configured, the class test, and the hand-over of one file or folder.
    std::function<QWidget*()> NewMainWindow;
    std::function<bool(const QWidget*)> IsMainWindow;
    std::function<void(QWidget*, const FolderItem&)> AddNewItem;
    // Puts a new main window, made after the one before it closed, at the place saved when that one closed.
    std::function<void(QWidget*)> PlaceReopenedMainWindow;

    // The open windows, index 0 the frontmost. Empty: the visible windows of the window list, front first, then any
    // other visible top-level widget.
    std::function<QList<QWidget*>()> OpenWindows;
};

namespace Shell {

// The program's one set of entry points.
ShellHooks& Hooks();
// The open windows through the hook or its default.
QList<QWidget*> OpenWindows();

} // namespace Shell
