/*
 * Runs the online checks for new versions and for web notices. StandardInitialize_ConfigureSU and
 * CreateWebNoticeChecker make the checkers, which are shared at namespace level until Release
 * drops them at quit. An update check goes to xSparkleChecker if it loaded, otherwise to
 * xUpdateChecker with the address from VersionQueryURL. The last functions place a window over the
 * main one, waiting a while for that to appear if need be.
 */
#include "online/OnlineServices.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "foundation/WebSite.h"
#include "online/SoftwareUpdatePane.h"
#include "online/SparkleVBK.h"
#include "online/TimerWebNoticeCheck.h"
#include "online/VelbrookUpdates.h"
#include "online/WebNotices.h"
#include "online/wndSuggestUpgrade.h"
#include "platform/URLCoding.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"
#include "ui/windows/WindowVBK.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>
#include <QWindow>

namespace OnlineServices {

std::unique_ptr<VelbrookUpdates> xUpdateChecker;
std::unique_ptr<SparkleVBK> xSparkleChecker;
std::unique_ptr<WebNotices> xWebNoticeChecker;
std::unique_ptr<TimerWebNoticeCheck> tmrWebNoticeCheck;
// Empty until the first notice check is started, and again after Release.
std::optional<Date> LastWebNoticeCheck;

namespace {

void show(const QString& message)
{
    CoreApplication::MsgBoxVBK(message, false, true, false, nullptr);
}

// A hook, when set, answers alone. Otherwise only a definite Disconnected counts as offline; an
// unknown state passes as connected.
bool isConnected()
{
    if (CurrentHooks().IsConnected)
        return CurrentHooks().IsConnected();
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true; // no way to tell: let the request find out
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

// The site, the path, then each key with its value percent-encoded, in order.
QString queryURL(const QString& path, const QList<std::pair<QString, QString>>& fields)
{
    QString url = WebSite::URL(path);
    // The first pair is joined with '?', the later ones with '&', as in
    // ?productsku=A&shortversion=B. The path must hold no '?' of its own, and keys are added
    // unencoded.
    QChar separator = QLatin1Char('?');
    for (const auto& [key, value] : fields) {
        url += separator + key + QLatin1Char('=') + URLCoding::EncodingToURLMBS(value);
        separator = QLatin1Char('&');
    }
    return url;
}

// Waits until a main window is on the screen, then centres the window over it; gone with the window, or once the
// main window has been shown, or after kMaxWaitMs.
class MainWindowFollower : public QObject
{
public:
    static constexpr int kMaxWaitMs = 5000;

    // The main widget must already have its window handle, which is used here untested;
    // PlaceOverMainWindow sees to that.
    MainWindowFollower(WindowVBK* window, QWidget* main)
        : QObject(window)
        , m_window(window)
        , m_main(main)
        , m_handle(main->windowHandle())
    {
        m_handle->installEventFilter(this);
        QTimer::singleShot(kMaxWaitMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An expose event also comes when a window stops being exposed, hence the second test. The
        // filter then goes, so that later events do not centre the window again.
        if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            m_handle->removeEventFilter(this);
            // After the main window's own handling of the event, which takes in its place.
            QTimer::singleShot(0, this, [this] {
                if (m_main && m_main->isVisible())
                    m_window->CentreOverVBK(m_main);
                deleteLater();
            });
        }
        return false;
    }

private:
    // A plain pointer will do, as this object is the window's child and goes with it; the main
    // window and its handle may go earlier.
    WindowVBK* m_window;
    QPointer<QWidget> m_main;
    QPointer<QWindow> m_handle;
};

// The sockets and the timer go before the application does.
void releaseAtQuit()
{
    // Both creating functions call this, but the connection is made once. Without an application
    // the flag stays false, so a later call can still connect.
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { Release(); });
}

} // namespace

Hooks& CurrentHooks()
{
    // Made on first use and returned by reference, so callers set the hooks in place.
    static Hooks hooks;
    return hooks;
}

QString VersionQueryURL()
{
    return queryURL(QStringLiteral("/versions.php"),
        { { QStringLiteral("fullappname"), App::BundleName() }, { QStringLiteral("appversion"), App::ShortVersion() },
            { QStringLiteral("sysplatform"), QSysInfo::productType() },
            { QStringLiteral("sysversion"), QSysInfo::productVersion() } });
}

// Sends the same four facts as VersionQueryURL, but under other key names.
QString WebNoticesURL()
{
    return queryURL(QStringLiteral("/webnotices.php"),
        { { QStringLiteral("productsku"), App::BundleName() }, { QStringLiteral("shortversion"), App::ShortVersion() },
            { QStringLiteral("osname"), QSysInfo::productType() },
            { QStringLiteral("osversion"), QSysInfo::productVersion() } });
}

void CreateWebNoticeChecker()
{
    releaseAtQuit();
    xWebNoticeChecker = std::make_unique<WebNotices>();
    tmrWebNoticeCheck = std::make_unique<TimerWebNoticeCheck>();
    tmrWebNoticeCheck->setInterval(TimerWebNoticeCheck::kPeriodMilliseconds);
    tmrWebNoticeCheck->setSingleShot(false);
    tmrWebNoticeCheck->start();
}

void StandardInitialize_ConfigureSU()
{
    // Missing startup options count as permission. When checking is not allowed no update checker
    // is made, so the menu item for it is removed as well.
    const bool allowed = !Startup::xStartupOptions || Startup::xStartupOptions->UpdateCheckingAllowed;
    if (!allowed) {
        if (CurrentHooks().RemoveCheckForUpdatesItem)
            CurrentHooks().RemoveCheckForUpdatesItem();
        return;
    }
    releaseAtQuit();
    // Made even when Sparkle loads; ShowCheckForUpdates turns to it whenever Sparkle is not in
    // use.
    xUpdateChecker = std::make_unique<VelbrookUpdates>();
    xUpdateChecker->Yield = true;
    xSparkleChecker = SparkleVBK::Load();
    Startup::SparkleLoaded = xSparkleChecker != nullptr;
    if (xSparkleChecker) {
        xSparkleChecker->automaticallyChecksForUpdates = false;
        xSparkleChecker->updateCheckInterval = 3600;
        xSparkleChecker->feedURL = WebSite::URL(QStringLiteral("/updates/Appcast.xml"));
    }
}

void SetAutomaticChecking(bool on)
{
    if (xSparkleChecker)
        xSparkleChecker->automaticallyChecksForUpdates = on;
}

// With userInitiated false the offline test is skipped, and a check already under way ends the
// call silently. Having no checker at all is reported either way.
void ShowCheckForUpdates(bool userInitiated)
{
    if (userInitiated && !isConnected()) {
        show(VelbrookUpdates::OfflineMessage() + QStringLiteral("\n\n") + VelbrookUpdates::OfflineAdvice());
        return;
    }
    if (xSparkleChecker && Startup::SparkleLoaded) {
        if (xSparkleChecker->updateInProgress()) {
            if (userInitiated)
                show(QStringLiteral("Cannot check for updates while an update is in progress.\n\nPlease wait for the "
                                    "existing update check to complete and try again."));
            return;
        }
        try {
            if (userInitiated)
                xSparkleChecker->checkForUpdates();
            else
                xSparkleChecker->checkForUpdatesInBackground();
        } catch (const SparkleVBK::NSException& e) {
            // An exception from the framework is shown through its own checker; the call still
            // returns below and does not fall back to xUpdateChecker.
            xSparkleChecker->UpdateGUI(QString::fromUtf8(e.what()));
        }
        return;
    }
    if (!xUpdateChecker) {
        show(QStringLiteral("Cannot check for updates as this copy of Tarnwick 2 is damaged.\n\nPlease redownload "
                            "this product from our web site."));
        return;
    }
    if (xUpdateChecker->IsConnected()) {
        if (userInitiated)
            show(QStringLiteral("Cannot check for updates while another update checking process is still active."));
        return;
    }
    // Open panes show the check, and showAllNotices is set, before the request starts.
    for (SoftwareUpdatePane* pane : SoftwareUpdatePanes::Open())
        pane->ShowChecking();
    xUpdateChecker->showAllNotices = userInitiated;
    xUpdateChecker->Get(VersionQueryURL());
}

void CheckForWebNotices()
{
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("WebNoticesCheckEnabled")) || !xWebNoticeChecker
        || xWebNoticeChecker->IsConnected())
        return;
    xWebNoticeChecker->Yield = true;
    xWebNoticeChecker->Get(WebNoticesURL());
    // Records when the request was started, not when it was answered; a check skipped above leaves
    // the earlier time.
    LastWebNoticeCheck = Date();
}

void ShowSuggestUpgrade()
{
    auto window = std::make_unique<wndSuggestUpgrade>();
    window->ShowModal();
}

void PlaceOverMainWindow(WindowVBK* window)
{
    QWidget* main = WindowToOpenOver();
    window->CentreOverVBK(main);
    // Centred at once, and once more when a main window not yet on the screen is exposed. The
    // follower belongs to the window, so nothing here deletes it.
    if (main && main->windowHandle() && !main->windowHandle()->isExposed())
        new MainWindowFollower(window, main);
}

QWidget* WindowToOpenOver()
{
    const auto& isMain = Shell::Hooks().IsMainWindow;
    if (!isMain)
        return nullptr;
    // The first match in the order of OpenWindows wins; without the hook no window counts as a
    // main one.
    for (QWidget* window : Shell::OpenWindows())
        if (isMain(window))
            return window;
    return nullptr;
}

void Release()
{
    // The timer goes first, so no tick can come after its checker has gone. Resetting what is
    // already empty does nothing, so a second call is harmless.
    tmrWebNoticeCheck.reset();
    xUpdateChecker.reset();
    xSparkleChecker.reset();
    xWebNoticeChecker.reset();
    LastWebNoticeCheck.reset();
}

} // namespace OnlineServices
