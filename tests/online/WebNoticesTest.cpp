/*
 * Runs web-notice checks against a local test server and looks at which notices get opened. A test
 * sets the server's reply, Query() carries one check through to its end, and Opened then holds the
 * ids of the notices that came up, while OpenNow names those to be taken as still on screen.
 * Settled ids are kept in two preference lists, which the first test fills directly and the last
 * one through the buttons of a real notice window.
 */
#include "OnlineFixture.h"

#include "online/TimerWebNoticeCheck.h"
#include "online/wndWebNotice.h"
#include "ui/windows/CheckboxVBK.h"

#include <QPushButton>

namespace {

class WebNoticesTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        OnlineServices::CreateWebNoticeChecker();
    }

    void Query()
    {
        // The server's count grows over a whole test, so the wait compares it with the count from
        // before. Waiting only for the checker to be unconnected could end before the query had
        // begun. A failed ASSERT here leaves only Query(), and the calling test runs on.
        const int before = Server.Connections();
        OnlineServices::CheckForWebNotices();
        ASSERT_TRUE(GuiTestKit::WaitFor(
            [&] { return Server.Connections() > before && !OnlineServices::xWebNoticeChecker->IsConnected(); }));
        QCoreApplication::processEvents();
    }
};

TEST_F(WebNoticesTest, NoticeOpensUntilAcknowledgedOrIgnored)
{
    // In milliseconds: 6 hours * 3600 * 1000 = 21600000.
    EXPECT_EQ(OnlineServices::tmrWebNoticeCheck->interval(), 21600000);
    EXPECT_FALSE(OnlineServices::tmrWebNoticeCheck->isSingleShot());
    EXPECT_FALSE(OnlineServices::LastWebNoticeCheck); // no query before the first one is asked for

    Server.Reply(noticeReply(41));
    Query();
    EXPECT_EQ(Opened, QList<qint64> { 41 });
    EXPECT_TRUE(OnlineServices::LastWebNoticeCheck);
    EXPECT_TRUE(Server.Requests()[0].target.startsWith("/webnotices.php?productsku=Tarnwick%202&shortversion="));
    EXPECT_TRUE(Server.Requests()[0].target.contains("&osname="));
    EXPECT_EQ(OpenedFrom, QStringList { OnlineServices::WebNoticesURL() }); // what its relative links resolve against

    OpenNow = { 41 }; // still on screen: not opened twice
    Query();
    EXPECT_EQ(Opened.size(), 1);
    OpenNow.clear();

    for (const char* list : { "WebNoticesAcknowledged", "WebNoticesIgnored" }) {
        // Both lists are emptied in each pass, so notice 41 is held back by the list under test
        // alone. Putting 7 in first shows that an id is also found behind another.
        CorePreferences::SetPrefsValue(QStringLiteral("WebNoticesAcknowledged"), QString());
        CorePreferences::SetPrefsValue(QStringLiteral("WebNoticesIgnored"), QString());
        WebNotices::AppendToList(QString::fromLatin1(list), 7);
        WebNotices::AppendToList(QString::fromLatin1(list), 41);
        EXPECT_EQ(CorePreferences::GetPrefsStrValue(QString::fromLatin1(list)), QStringLiteral("7,41"));
        Opened.clear();
        Query();
        EXPECT_TRUE(Opened.isEmpty()) << list;
    }
}

TEST_F(WebNoticesTest, BadRepliesOpenNothing)
{
    // In turn: an id that is not a number, an empty message, text that is not XML, and a reply 10
    // bytes over the limit. Opened is not cleared in between, so one look at the end covers all
    // four.
    for (const QByteArray& reply : { QByteArray("<latestnotice><UUID>abc</UUID><message>x</message></latestnotice>"),
             QByteArray("<latestnotice><UUID>5</UUID><message></message></latestnotice>"), QByteArray("not xml <"),
             QByteArray(WebNotices::kMaxReplyBytes + 10, 'x') }) {
        Server.Reply(reply);
        Query();
    }
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(WebNoticesTest, SwitchedOffOrBusyMeansNoQuery)
{
    CorePreferences::SetPrefsValue(QStringLiteral("WebNoticesCheckEnabled"), false);
    OnlineServices::CheckForWebNotices();
    EXPECT_FALSE(OnlineServices::LastWebNoticeCheck);

    CorePreferences::SetPrefsValue(QStringLiteral("WebNoticesCheckEnabled"), true);
    Server.Hold();
    OnlineServices::CheckForWebNotices();
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return Server.Connections() == 1; }));
    // Kept as a copy, since a second query would store a new time. The unchanged time and the
    // connection count still at 1 together show that the tick started nothing.
    const Date first = *OnlineServices::LastWebNoticeCheck;
    int ticks = 0; // the timer's tick while the first query runs
    QObject::connect(OnlineServices::tmrWebNoticeCheck.get(), &QTimer::timeout, [&] { ++ticks; });
    OnlineServices::tmrWebNoticeCheck->start(1);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return ticks > 0; }));
    OnlineServices::tmrWebNoticeCheck->stop();
    EXPECT_EQ(OnlineServices::LastWebNoticeCheck->TotalSeconds(), first.TotalSeconds());
    QCoreApplication::processEvents();
    EXPECT_EQ(Server.Connections(), 1);
    EXPECT_TRUE(Messages.isEmpty()); // never a word
}

TEST_F(WebNoticesTest, NoticeWindowSettlesTheNotice)
{
    struct Case
    {
        const char* button;
        QString list;
    };
    for (const Case& c : { Case { "OK", QStringLiteral("WebNoticesAcknowledged") },
             Case { "Ignore", QStringLiteral("WebNoticesIgnored") } }) {
        auto* window = new wndWebNotice({ 12, QStringLiteral("<p>Hello<script>alert(1)</script></p>"), {} });
        // The guard turns null once the window is destroyed, so the wait below proves that the
        // click closes and deletes it.
        QPointer<wndWebNotice> guard(window);
        window->Show(true);
        EXPECT_EQ(wndWebNotice::FindOpen(12), window);
        EXPECT_TRUE(window->chkWebNotices->Value()); // mirrors the preference
        (c.button == QStringLiteral("OK") ? window->btnAcknowledge : window->btnIgnore)->click();
        EXPECT_TRUE(GuiTestKit::WaitFor([&] { return guard.isNull(); })) << c.button;
        EXPECT_EQ(WebNotices::ReadList(c.list), QList<qint64> { 12 }) << c.button;
        EXPECT_TRUE(WebNotices::IsSettled(12));
        // Emptied so that 12 counts as settled in the next pass only through that pass's own list.
        CorePreferences::SetPrefsValue(c.list, QString());
    }
}

} // namespace
