#pragma once

#include "platform/Date.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class SparkleVBK;
class TimerWebNoticeCheck;
class WindowVBK;
class VelbrookUpdates;
class WebNotices;

// The application-wide update and notice services that start-up, the menus and the Software Update pane call:
// the run-long sockets, the updater set-up, the update check and the notice query. Main thread only.
namespace OnlineServices {

extern std::unique_ptr<VelbrookUpdates> xUpdateChecker;
extern std::unique_ptr<SparkleVBK> xSparkleChecker;
extern std::unique_ptr<WebNotices> xWebNoticeChecker;
extern std::unique_ptr<TimerWebNoticeCheck> tmrWebNoticeCheck;
extern std::optional<Date> LastWebNoticeCheck;

// Start-up: the notice socket and its six-hour timer (no query yet).
void CreateWebNoticeChecker();
// Start-up: the version-query socket and the (never present) appcast updater, or, when update checking is not
// allowed, the removal of the "Check for Updates" item.
void StandardInitialize_ConfigureSU();
// The appcast updater's automatic checking, when there is an updater.
void SetAutomaticChecking(bool on);
// An update check the user asked for reports every refusal and outcome; a silent one refuses without a word.
void ShowCheckForUpdates(bool userInitiated);
// The news-notice query, when notices are on and no query is running.
void CheckForWebNotices();
// The unsupported-system warning, modal.
void ShowSuggestUpgrade();
// The window that the update and notice windows open over, as a run's questions open over theirs: the front main
// window; none (the middle of the screen) while no main window is shown.
QWidget* WindowToOpenOver();
// Before the window is first shown: centred over that window. A reply can come in before the window manager has
// put a main window that has just opened in its place; the window then follows it there once it is on the screen.
void PlaceOverMainWindow(WindowVBK* window);

// The two query addresses on the maker's site.
QString VersionQueryURL();
QString WebNoticesURL();

// Entry points filled by the program: whether the machine is online (empty: asks the system), and the removal of
// the Help menu's "Check for Updates" item.
struct Hooks
{
    std::function<bool()> IsConnected;
    std::function<void()> RemoveCheckForUpdatesItem;
};
Hooks& CurrentHooks();

// Releases the run-long objects, in the order of the program's tear-down (also for tests).
void Release();

} // namespace OnlineServices
