#include "shell/ShellFixture.h"
#include "support/gui/GuiTestKit.h"
#include "support/LocalHttpServer.h"

#include "bugreport/ccBugReport.h"
#include "bugreport/wndBugReport.h"
#include "foundation/WebSite.h"
#include "ui/controls/TextAreaUndo.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/CheckboxVBK.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>

namespace {

class ccBugReportTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        WebSite::SetAddressForTests(Server.Address());
    }
    void TearDown() override
    {
        WebSite::SetAddressForTests({});
        ShellFixture::TearDown();
    }

    // The fields of the one request the server received.
    QUrlQuery Posted() const
    {
        return QUrlQuery(
            QString::fromUtf8(Server.Requests().value(0).body).replace(QLatin1Char('+'), QLatin1Char(' ')));
    }

    LocalHttpServer Server;
};

TEST_F(ccBugReportTest, SendsWhatTheFormShowsOnlyWhenAsked)
{
    Server.Reply("<p>success https://tarnwick.example/ticket/12</p>");
    QPointer<wndBugReport> window = new wndBugReport;
    ccBugReport* form = window->ctnReport;
    form->ConfigureControls();
    window->Show(true);
    ASSERT_TRUE(
        GuiTestKit::WaitFor([&] { return form->txtDetails->toPlainText().contains(QStringLiteral("Build Date: ")); }));
    form->txtName->setText(QStringLiteral("Ada & Co"));
    form->txtReproducing->setPlainText(QStringLiteral("Opened a 90000 px TIFF"));
    form->chkIncludeProfile->SetValue(false);
    EXPECT_TRUE(form->txtDetails->toPlainText().isEmpty()); // without the profile there is nothing else to send
    QCoreApplication::processEvents();
    EXPECT_EQ(Server.Connections(), 0); // nothing leaves before Send

    form->btnSend->click();
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); }));
    ASSERT_EQ(Server.Requests().size(), 1);
    EXPECT_EQ(Server.Requests()[0].method, "POST");
    EXPECT_EQ(Server.Requests()[0].target, ccBugReport::ReportPath().toUtf8());
    const QUrlQuery posted = Posted();
    EXPECT_EQ(posted.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("Ada & Co"));
    EXPECT_EQ(posted.queryItemValue(QStringLiteral("description"), QUrl::FullyDecoded),
        QStringLiteral("Opened a 90000 px TIFF"));
    EXPECT_EQ(posted.queryItemValue(QStringLiteral("details"), QUrl::FullyDecoded), QString());
    QStringList keys;
    for (const auto& item : posted.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList { "name", "email", "featureid", "featurename", "description", "details" }));
    EXPECT_EQ(Messages.value(0),
        QStringLiteral("Thank you! Your report has been sent.\n\nYour ticket: https://tarnwick.example/ticket/12</p>"));
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return window.isNull(); })); // accepted: the window closes
}

TEST_F(ccBugReportTest, RefusedOrFailedSendKeepsTheForm)
{
    struct Case
    {
        const char* what;
        QByteArray reply;
        int status;
        bool reachServer;
    };
    const Case cases[] = {
        { "no success in the reply", "failure", 200, true },
        { "server error", "success", 500, true },
        { "a success field that is false", R"({"success":false})", 200, true },
        { "a word that holds success", "unsuccessful", 200, true },
        { "success negated", "error: no success", 200, true },
    };
    for (const Case& c : cases) {
        Messages.clear();
        Server.Reply(c.reply, c.status);
        wndBugReport window;
        window.ctnReport->btnSend->click();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); })) << c.what;
        EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The report could not be sent.\n\n"))) << c.what;
        EXPECT_TRUE(window.ctnReport->btnSend->isEnabled()) << c.what; // the user may try again
    }

    // Plain http to any other machine is never used.
    Messages.clear();
    WebSite::SetAddressForTests(QStringLiteral("http://tarnwick.example"));
    wndBugReport window;
    window.ctnReport->btnSend->click();
    EXPECT_EQ(Messages,
        QStringList { QStringLiteral("The report could not be sent.\n\nThe report can only be sent over a "
                                     "secure connection.") });
}

// Every way sending can fail is told in its own words: offline as the update check tells it, and neither a code
// nor an unknown socket error for the others.
TEST_F(ccBugReportTest, EachFailedSendIsToldInItsOwnWords)
{
    const struct
    {
        const char* what;
        void (*arrange)(LocalHttpServer&);
        QString address; // %1 the local server's port
        QString reason;
    } cases[] = {
        { "no network", [](LocalHttpServer&) {}, QStringLiteral("https://tarnwick.invalid"),
            QStringLiteral("Cannot send the report without an internet connection.\n\nPlease connect to the internet "
                           "and try again.") },
        { "a server that answers TLS with plain text", [](LocalHttpServer& s) { s.AnswerOnConnect(); },
            QStringLiteral("https://127.0.0.1:%1"), QStringLiteral("The server's identity could not be verified.") },
        { "a redirect to itself",
            [](LocalHttpServer& s) {
                s.RawReply("HTTP/1.1 307 Moved\r\nLocation: " + ccBugReport::ReportPath().toUtf8()
                    + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            },
            QStringLiteral("http://127.0.0.1:%1"),
            QStringLiteral("The server answered with a redirect that is not followed.") },
        { "a reply beyond the size limit",
            [](LocalHttpServer& s) {
                s.RawReply("HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\nConnection: close\r\n\r\nsuccess");
            },
            QStringLiteral("http://127.0.0.1:%1"), QStringLiteral("The server's reply was too large.") },
    };
    for (const auto& c : cases) {
        LocalHttpServer server;
        c.arrange(server);
        WebSite::SetAddressForTests(
            c.address.contains(QLatin1String("%1")) ? c.address.arg(QUrl(server.Address()).port()) : c.address);
        Messages.clear();
        wndBugReport window;
        window.ctnReport->btnSend->click();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); })) << c.what;
        EXPECT_EQ(Messages, QStringList { QStringLiteral("The report could not be sent.\n\n") + c.reason }) << c.what;
    }
}

// What counts as accepted, and the ticket that follows the word and its separator.
TEST(ccBugReportReply, EveryReplyThatSaysSuccessWithoutNegatingItAccepts)
{
    const struct
    {
        QByteArray reply;
        std::optional<QString> ticket;
    } cases[] = {
        { "success", QString() },
        { "<p>success https://tarnwick.example/ticket/12</p>", "https://tarnwick.example/ticket/12</p>" },
        { "success: https://tarnwick.example/ticket/12", "https://tarnwick.example/ticket/12" },
        { "success:https://tarnwick.example/ticket/12\n", "https://tarnwick.example/ticket/12" },
        { "success=https://tarnwick.example/ticket/12", "https://tarnwick.example/ticket/12" },
        { R"({"success": "https://tarnwick.example/ticket/12"})", R"(https://tarnwick.example/ticket/12"})" },
        { R"({"success": true})", "true}" },
        { "success=1", "1" },
        { R"({"success":"maybe"})", R"(maybe"})" },
        { "unsuccessful success 7", "7" }, // the first word of its own counts
        { R"({"success":false,"ticket":"9"})", std::nullopt },
        { "success: 0", std::nullopt },
        { "success=null", std::nullopt },
        { "Not success", std::nullopt },
        { "no success", std::nullopt },
        { "unsuccessful", std::nullopt },
        { "successes", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ccBugReport::TicketFromReply(c.reply), c.ticket) << c.reply.constData();
}

TEST(WebSiteTest, OnlyHttpsOrLoopback)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    for (const Case c : { Case { "https://tarnwick.example/x", true }, Case { "http://127.0.0.1:8080/x", true },
             Case { "http://tarnwick.example/x", false }, Case { "ftp://127.0.0.1/x", false },
             Case { "http://10.0.0.1/x", false }, Case { "https:///x", false } })
        EXPECT_EQ(WebSite::IsAllowed(QString::fromLatin1(c.url)), c.allowed) << c.url;
}

} // namespace
