#include "OnlineFixture.h"
#include "support/LoopbackSocket.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "foundation/ExtensionDate.h"
#include "online/wndUpdateAvailable.h"
#include "prefs/ccSoftwareUpdate.h"
#include "prefs/ShowPreferencesWindow.h"
#include "prefs/SoftwareUpdateDriver.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

#include "platform/Date.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <QUrlQuery>

#include <optional>

namespace {

class UpdateCheckTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        OnlineServices::StandardInitialize_ConfigureSU();
    }
    QString LastMsg() const { return CorePreferences::GetPrefsStrValue(QStringLiteral("SoftwareUpdateLastMsg")); }
};

TEST_F(UpdateCheckTest, NewerVersionOpensTheUpdateWindow)
{
    Server.Reply(versionReply(QStringLiteral("99.0.0")));
    CheckForUpdates(false);
    EXPECT_EQ(Offered, QStringList { QStringLiteral("99.0.0") });
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(LastMsg(), QStringLiteral("Version 99.0.0 is available."));
    EXPECT_EQ(Pane.Calls.first(), QStringLiteral("checking"));
    EXPECT_EQ(Pane.Calls.last(), QStringLiteral("idle"));
    EXPECT_EQ(Pane.Status, LastMsg());
    EXPECT_FALSE(Pane.DateText.isEmpty()); // a reply records when it came

    // The query names the product and the system, in this order, each value encoded.
    const QByteArray target = Server.Requests().value(0).target;
    ASSERT_TRUE(target.startsWith("/versions.php?fullappname=Tarnwick%202&appversion=")) << target.constData();
    const QUrlQuery query(QString::fromUtf8(target.mid(target.indexOf('?') + 1)));
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList { "fullappname", "appversion", "sysplatform", "sysversion" }));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("appversion")), App::ShortVersion());
    // The release notes' relative links lead to the site's pages beside the reply.
    EXPECT_EQ(OfferedFrom, QStringList { OnlineServices::VersionQueryURL() });
}

TEST_F(UpdateCheckTest, OutcomesOfTheReply)
{
    struct Case
    {
        const char* what;
        QByteArray reply;
        int status;
        bool userInitiated;
        QString outcome; // a prefix
        bool boxShown;
    };
    const QString none = QStringLiteral("No new software updates were available.");
    const Case cases[] = {
        { "same version, show all", versionReply(App::ShortVersion()), 200, true, none, true },
        { "same version, silent", versionReply(App::ShortVersion()), 200, false, none, false },
        { "older version", versionReply(QStringLiteral("0.0.1")), 200, true, none, true },
        { "not XML", "<html><body>oops", 200, true, QStringLiteral("Error: "), true },
        { "no product element", "<versions><Other><version>99</version></Other></versions>", 200, false,
            QStringLiteral("Error: "), false },
        { "no version", "<Tarnwick2><version></version></Tarnwick2>", 200, true, QStringLiteral("Error: "), true },
        { "server error", versionReply(QStringLiteral("99.0.0")), 500, true, QStringLiteral("Error: "), true },
        { "oversized", QByteArray(VelbrookUpdates::kMaxReplyBytes + 1, ' ') + versionReply(QStringLiteral("99.0.0")),
            200, true, QStringLiteral("Error: The reply of the update server was too large."), true },
    };
    for (const Case& c : cases) {
        Messages.clear();
        Offered.clear();
        Server.Reply(c.reply, c.status);
        CheckForUpdates(c.userInitiated);
        EXPECT_TRUE(LastMsg().startsWith(c.outcome)) << c.what << ": " << LastMsg().toStdString();
        EXPECT_TRUE(Offered.isEmpty()) << c.what;
        EXPECT_EQ(Messages, c.boxShown ? QStringList { Shown(LastMsg()) } : QStringList()) << c.what;
        EXPECT_EQ(Pane.Calls.last(), QStringLiteral("idle")) << c.what;
    }
}

// What a check says offline: the pane's status line, and the box a check the user asked for shows besides.
const QString kOffline = QStringLiteral("Cannot check for updates without an internet connection.");
QStringList offlineBox(bool userInitiated)
{
    return userInitiated
        ? QStringList { kOffline + QStringLiteral("\n\nPlease connect to the internet and try again.") }
        : QStringList();
}

TEST_F(UpdateCheckTest, AServerThatCannotBeReachedIsToldAsTheOfflineCase)
{
    const RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    const ScopedWebSite site(QStringLiteral("http://127.0.0.1:%1").arg(refusing.Port()));
    for (const bool userInitiated : { true, false }) {
        Messages.clear();
        OnlineServices::ShowCheckForUpdates(userInitiated);
        ASSERT_TRUE(GuiTestKit::WaitFor([] { return !OnlineServices::xUpdateChecker->IsConnected(); }));
        QCoreApplication::processEvents();
        // Not reaching the server is told as being offline is, in the same words, not as a second sentence.
        EXPECT_EQ(LastMsg(), kOffline);
        EXPECT_EQ(Pane.Status, LastMsg());
        EXPECT_EQ(Messages, offlineBox(userInitiated));
        EXPECT_EQ(Pane.Calls.last(), QStringLiteral("idle"));
    }
}

// Raises the socket's events by hand, as a query whose server name cannot be resolved does.
class OfflineQuery : public VelbrookUpdates
{
public:
    using VelbrookUpdates::Event_Error;
};

// A name that cannot be resolved, or a server that cannot be reached, is the offline case: the silent check leaves
// the offline sentence in the pane, and a check the user asked for says it with its advice, not as a socket error.
TEST_F(UpdateCheckTest, ANameThatCannotBeResolvedIsTheOfflineCase)
{
    for (const int code : { int(HTTPSocket::kNameResolutionError), int(HTTPSocket::kLostConnection) })
        for (const bool userInitiated : { false, true }) {
            Messages.clear();
            OfflineQuery query;
            query.showAllNotices = userInitiated;
            query.Event_Error(code);
            EXPECT_EQ(LastMsg(), kOffline) << code;
            EXPECT_EQ(Pane.Status, LastMsg()) << code;
            EXPECT_EQ(Messages, offlineBox(userInitiated)) << code;
        }
}

// The real pane of an open Preferences window, "Check Now" pressed: the query reaches the server and its outcome the
// pane.
TEST_F(UpdateCheckTest, CheckNowInThePreferencesWindowShowsTheOutcome)
{
    const ScopedUpdatePanes preferencesPanes({});
    Shell::Hooks().ShowCheckForUpdates = [](bool userInitiated) { OnlineServices::ShowCheckForUpdates(userInitiated); };
    PreferencesWindow::ShowPreferencesWindow(false);
    const QList<ccSoftwareUpdate*> panes = SoftwareUpdateDriver::OpenPanes();
    ASSERT_EQ(panes.size(), 1);
    ccSoftwareUpdate* pane = panes.first();
    Server.Reply(versionReply(App::ShortVersion()));
    pane->btnUpdateCheck()->click();
    EXPECT_EQ(pane->lblLastThisCheck()->text(), QStringLiteral("Checking..."));
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return pane->btnUpdateCheck()->isEnabled(); }));
    EXPECT_EQ(pane->lblLastThisCheck()->text(), QStringLiteral("No new software updates were available."));
    EXPECT_EQ(Messages, QStringList { Shown(LastMsg()) });
    pane->window()->close();
}

// A check that fails, its server out of reach, leaves the pane's last-checked label as it was: "Never", or the time of
// the last check that ended, each after its "Last Checked: ".
TEST_F(UpdateCheckTest, AFailedCheckLeavesLastCheckedAsItWas)
{
    const RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    const ScopedWebSite site(QStringLiteral("http://127.0.0.1:%1").arg(refusing.Port()));
    const ScopedUpdatePanes preferencesPanes({});
    Shell::Hooks().ShowCheckForUpdates = [](bool userInitiated) { OnlineServices::ShowCheckForUpdates(userInitiated); };
    Date checked;
    checked.SetTotalSeconds(3800000000.0);
    for (const std::optional<Date>& last : { std::optional<Date>(), std::optional<Date>(checked) }) {
        if (last)
            CorePreferences::SetPrefsValue(QStringLiteral("SoftwareUpdateLastCheck"), *last);
        const QString expected = QStringLiteral("Last Checked: ")
            + (last ? ExtensionDate::NiceDateVBK(*last, true, true) : QStringLiteral("Never"));
        PreferencesWindow::ShowPreferencesWindow(false);
        const QList<ccSoftwareUpdate*> panes = SoftwareUpdateDriver::OpenPanes();
        ASSERT_EQ(panes.size(), 1);
        ccSoftwareUpdate* pane = panes.first();
        EXPECT_EQ(pane->lblLastChecked()->text().toStdString(), expected.toStdString());
        pane->btnUpdateCheck()->click();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return pane->btnUpdateCheck()->isEnabled(); }));
        EXPECT_EQ(pane->lblLastThisCheck()->text().toStdString(), kOffline.toStdString());
        EXPECT_EQ(pane->lblLastChecked()->text().toStdString(), expected.toStdString());
        EXPECT_FALSE(pane->lblLastChecked()->isHidden());
        delete pane->window(); // the next window loads its pane afresh
    }
}

// Each check that finds a newer version comes back to the one window, which shows the newest reply.
TEST_F(UpdateCheckTest, NewerVersionsShareOneUpdateWindow)
{
    const ScopedUpdateWindowOpener realWindow(&wndUpdateAvailable::ShowFor);
    const auto openWindows = [] {
        QList<wndUpdateAvailable*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<wndUpdateAvailable*>(widget); window && window->isVisible())
                windows << window;
        return windows;
    };
    for (const QString& version : { QStringLiteral("99.0.0"), QStringLiteral("99.1.0") }) {
        Server.Reply(versionReply(version));
        CheckForUpdates(true);
    }
    const QList<wndUpdateAvailable*> windows = openWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->lblInfo->text().contains(QStringLiteral(" 99.1.0 ")))
        << windows[0]->lblInfo->text().toStdString();
    windows[0]->close();

    // Once it is closed, the next newer version opens a window again.
    CheckForUpdates(true);
    EXPECT_EQ(openWindows().size(), 1);
    for (wndUpdateAvailable* window : openWindows())
        window->close();
}

TEST_F(UpdateCheckTest, IgnoredVersionIsOfferedOnlyWhenTheUserAsks)
{
    CorePreferences::SetPrefsValue(VelbrookUpdates::IgnoredVersionKey(), QStringLiteral("99.0.0"));
    Server.Reply(versionReply(QStringLiteral("99.0.0")));
    CheckForUpdates(false);
    EXPECT_TRUE(Offered.isEmpty());
    CheckForUpdates(true);
    EXPECT_EQ(Offered, QStringList { QStringLiteral("99.0.0") });
}

TEST_F(UpdateCheckTest, RefusalsAreToldOnlyToTheUser)
{
    // Offline: only a check the user asked for is refused, and it says why.
    Online = false;
    OnlineServices::ShowCheckForUpdates(true);
    EXPECT_EQ(Messages,
        QStringList { QStringLiteral("Cannot check for updates without an internet connection.\n\n"
                                     "Please connect to the internet and try again.") });
    EXPECT_EQ(Server.Connections(), 0);
    Online = true;

    // A query still running is left alone.
    Messages.clear();
    Server.Hold();
    OnlineServices::ShowCheckForUpdates(false);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return Server.Connections() == 1; }));
    OnlineServices::ShowCheckForUpdates(false);
    EXPECT_TRUE(Messages.isEmpty());
    OnlineServices::ShowCheckForUpdates(true);
    EXPECT_EQ(Messages,
        QStringList { Shown(QStringLiteral("Cannot check for updates while another update checking "
                                           "process is still active.")) });
    EXPECT_EQ(Server.Connections(), 1);

    // Without the version-query socket the copy is damaged, also for the silent check.
    OnlineServices::Release();
    Messages.clear();
    OnlineServices::ShowCheckForUpdates(false);
    EXPECT_EQ(Messages,
        QStringList { QStringLiteral("Cannot check for updates as this copy of Tarnwick 2 is damaged.\n\n"
                                     "Please redownload this product from our web site.") });
}

TEST_F(UpdateCheckTest, UpdaterSetUpFollowsTheStartupOptions)
{
    EXPECT_TRUE(OnlineServices::xUpdateChecker);
    EXPECT_TRUE(OnlineServices::xUpdateChecker->Yield);
    EXPECT_FALSE(OnlineServices::xSparkleChecker); // no appcast framework on this system
    EXPECT_FALSE(Startup::SparkleLoaded);

    OnlineServices::Release();
    int removed = 0;
    OnlineServices::CurrentHooks().RemoveCheckForUpdatesItem = [&] { ++removed; };
    StartupOptionsVBK options;
    options.UpdateCheckingAllowed = false;
    Startup::xStartupOptions = std::make_unique<StartupOptionsVBK>(options);
    OnlineServices::StandardInitialize_ConfigureSU();
    EXPECT_FALSE(OnlineServices::xUpdateChecker);
    EXPECT_EQ(removed, 1);
}

} // namespace

// Every way the exchange with the update server can fail is told in its own words, none as an unknown socket error.
TEST_F(UpdateCheckTest, EachFailedExchangeIsToldInItsOwnWords)
{
    const struct
    {
        const char* what;
        void (*arrange)(LocalHttpServer&);
        bool secure;
        int timeLimitSeconds;
        QString message;
    } cases[] = {
        { "a server that answers TLS with plain text", [](LocalHttpServer& s) { s.AnswerOnConnect(); }, true,
            HTTPSocket::kDefaultTimeLimitSeconds,
            QStringLiteral("Error: The server's identity could not be verified.") },
        { "a server that never answers", [](LocalHttpServer& s) { s.Hold(); }, false, 1,
            QStringLiteral("Error: The server gave no answer in time.") },
        { "a redirect to itself",
            [](LocalHttpServer& s) {
                s.RawReply(
                    "HTTP/1.1 301 Moved\r\nLocation: /versions.php\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            },
            false, HTTPSocket::kDefaultTimeLimitSeconds,
            QStringLiteral("Error: The server answered with a redirect that is not followed.") },
    };
    for (const auto& c : cases) {
        LocalHttpServer server;
        c.arrange(server);
        QString address = server.Address();
        if (c.secure)
            address.replace(QStringLiteral("http:"), QStringLiteral("https:"));
        const ScopedWebSite site(address);
        OnlineServices::xUpdateChecker->TimeLimitSeconds = c.timeLimitSeconds;
        Messages.clear();
        OnlineServices::ShowCheckForUpdates(true);
        ASSERT_TRUE(GuiTestKit::WaitFor([&] {
            return server.Connections() > 0 && !OnlineServices::xUpdateChecker->IsConnected();
        })) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(LastMsg(), c.message) << c.what;
        EXPECT_EQ(Messages, QStringList { Shown(LastMsg()) }) << c.what;
    }
}
