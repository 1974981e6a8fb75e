/*
 * Drives the bug report form against a local HTTP server and checks both what it posts and what
 * the user is then told. A test scripts the server's reply, clicks Send and waits until Messages
 * is no longer empty, since the answer arrives through the event loop. The message text is the
 * main evidence of the outcome, and the window's own state backs it up: an accepted report closes
 * it, a refused one leaves Send enabled. The last test checks the rule for allowed addresses
 * directly, without a form or a server.
 */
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
        // Held in an optional so that the override starts after the base set-up and can be ended
        // at a chosen point in TearDown, not when the fixture is destroyed.
        m_site.emplace(Server.Address());
    }
    void TearDown() override
    {
        // Ended before the base tear-down, the reverse of the order in SetUp.
        m_site.reset();
        ShellFixture::TearDown();
    }

    // The fields of the one request the server received.
    QUrlQuery Posted() const
    {
        // QUrlQuery does not read '+' as a space, so it is replaced before parsing; a real plus
        // sent as %2B is untouched, because decoding comes later. With no request received,
        // value(0) yields an empty one and the query is simply empty.
        return QUrlQuery(
            QString::fromUtf8(Server.Requests().value(0).body).replace(QLatin1Char('+'), QLatin1Char(' ')));
    }

    LocalHttpServer Server;
    std::optional<ScopedWebSite> m_site;
};

TEST_F(ccBugReportTest, SendsWhatTheFormShowsOnlyWhenAsked)
{
    Server.Reply("<p>success https://tarnwick.example/ticket/12</p>");
    // The QPointer turns null when the window is deleted, which the last check of this test relies
    // on.
    QPointer<wndBugReport> window = new wndBugReport;
    ccBugReport* form = window->ctnReport;
    form->ConfigureControls();
    window->Show(true);
    // The details are filled in some time after the window is shown. Waiting for them first proves
    // that the empty text checked below comes from clearing the checkbox and not from looking too
    // early.
    ASSERT_TRUE(
        GuiTestKit::WaitFor([&] { return form->txtDetails->toPlainText().contains(QStringLiteral("Build Date: ")); }));
    // The ampersand would end the field early if the form did not escape it: the name would come
    // back as "Ada " only.
    form->txtName->setText(QStringLiteral("Ada & Co"));
    form->txtReproducing->setPlainText(QStringLiteral("Opened a 90000 px TIFF"));
    form->chkIncludeProfile->SetValue(false);
    EXPECT_TRUE(form->txtDetails->toPlainText().isEmpty()); // without the profile there is nothing else to send
    // Lets work already queued run, so that a send started too early has a chance to show up in
    // the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(Server.Connections(), 0); // nothing leaves before Send

    form->btnSend->click();
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); }));
    // Stops the test here on any other count, because the lines below index the first request.
    ASSERT_EQ(Server.Requests().size(), 1);
    EXPECT_EQ(Server.Requests()[0].method, "POST");
    EXPECT_EQ(Server.Requests()[0].target, ccBugReport::ReportPath().toUtf8());
    const QUrlQuery posted = Posted();
    EXPECT_EQ(posted.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("Ada & Co"));
    EXPECT_EQ(posted.queryItemValue(QStringLiteral("description"), QUrl::FullyDecoded),
        QStringLiteral("Opened a 90000 px TIFF"));
    // An absent field also reads as empty, so this alone does not show that details was posted;
    // the list of keys below does.
    EXPECT_EQ(posted.queryItemValue(QStringLiteral("details"), QUrl::FullyDecoded), QString());
    QStringList keys;
    for (const auto& item : posted.queryItems())
        keys << item.first;
    // Compares the order as well as the names, so a field added, dropped or moved fails here.
    EXPECT_EQ(keys, (QStringList { "name", "email", "featureid", "featurename", "description", "details" }));
    EXPECT_EQ(Messages.value(0),
        QStringLiteral("Thank you! Your report has been sent.\n\nYour ticket: https://tarnwick.example/ticket/12"));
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
    // The replies differ in why they fail: status 500 refuses although the body says success,
    // while the others come with status 200 and are refused for their text alone.
    const Case cases[] = {
        { "no success in the reply", "failure", 200, true },
        { "server error", "success", 500, true },
        { "a success field that is false", R"({"success":false})", 200, true },
        { "a word that holds success", "unsuccessful", 200, true },
        { "success negated", "error: no success", 200, true },
    };
    for (const Case& c : cases) {
        // A message left from the previous case would end the wait at once and be checked in place
        // of the new one.
        Messages.clear();
        Server.Reply(c.reply, c.status);
        // Can live on the stack because a refused send leaves the window open; the tests that
        // expect acceptance create it with new, as it then goes away by itself.
        wndBugReport window;
        window.ctnReport->btnSend->click();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); })) << c.what;
        EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The report could not be sent.\n\n"))) << c.what;
        EXPECT_TRUE(window.ctnReport->btnSend->isEnabled()) << c.what; // the user may try again
    }

    // Plain http to any other machine is never used.
    Messages.clear();
    const ScopedWebSite site(QStringLiteral("http://tarnwick.example"));
    wndBugReport window;
    window.ctnReport->btnSend->click();
    // There is no wait here, so the refusal has to be reported during the click itself.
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
        // A plain function pointer, so the lambdas cannot capture; each gets the server it
        // prepares as its argument.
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
                // Announces 4,000,000,000 bytes but sends the seven of "success", so only the
                // header can reveal the size, and the word in the body must not count as
                // acceptance.
                s.RawReply("HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\nConnection: close\r\n\r\nsuccess");
            },
            QStringLiteral("http://127.0.0.1:%1"), QStringLiteral("The server's reply was too large.") },
    };
    for (const auto& c : cases) {
        // A new server for each case, so that one case's scripted behaviour cannot leak into the
        // next.
        LocalHttpServer server;
        c.arrange(server);
        const ScopedWebSite site(
            c.address.contains(QLatin1String("%1")) ? c.address.arg(QUrl(server.Address()).port()) : c.address);
        Messages.clear();
        wndBugReport window;
        window.ctnReport->btnSend->click();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); })) << c.what;
        // Comparing the whole list also fails a case that reports its error twice.
        EXPECT_EQ(Messages, QStringList { QStringLiteral("The report could not be sent.\n\n") + c.reason }) << c.what;
    }
}

// What the person is told of each reply: one that says success without negating it accepts the report and shows its
// ticket as a number or a clean link, never the server's markup around it; any other is a refusal.
TEST_F(ccBugReportTest, EveryReplyThatSaysSuccessWithoutNegatingItAcceptsAndShowsItsTicket)
{
    // The box's bold header, a blank line and its text (none when there is no ticket).
    const QString sent = QStringLiteral("Thank you! Your report has been sent.\n\n");
    const QString link = sent + QStringLiteral("Your ticket: https://tarnwick.example/ticket/12");
    const QString refused
        = QStringLiteral("The report could not be sent.\n\nThe server did not accept the report (HTTP status 200).");
    // The rows also fix how a ticket is trimmed: a closing full stop or newline is not part of the
    // link, and "&amp;" is shown as "&". A bare 1 or true after success accepts the report but is
    // not taken for a ticket.
    const struct
    {
        QByteArray reply;
        QString shown;
    } cases[] = {
        { "success", sent },
        { "<p>success https://tarnwick.example/ticket/12</p>", link },
        { "success: https://tarnwick.example/ticket/12", link },
        { "success:https://tarnwick.example/ticket/12\n", link },
        { "success=https://tarnwick.example/ticket/12.", link },
        { R"({"success": "https://tarnwick.example/ticket/12"})", link },
        { R"(<p>success: <a href="https://tarnwick.example/ticket/12">Ticket 12</a></p>)", link },
        { "<p>success <b>https://tarnwick.example/ticket/12</b></p>", link },
        { "success https://tarnwick.example/ticket?id=12&amp;view=1",
            sent + "Your ticket: https://tarnwick.example/ticket?id=12&view=1" },
        { R"({"success": true})", sent },
        { R"({"success":true,"ticket":"9"})", sent + "Your ticket: 9" },
        { "success=1", sent },
        { "<html><body><p>success</p><p>Your ticket number is <b>#4711</b>.</p></body></html>",
            sent + "Your ticket: #4711" },
        { R"({"success":"maybe"})", sent },
        { "unsuccessful success 7", sent + "Your ticket: 7" }, // the first word of its own counts
        { R"({"success":false,"ticket":"9"})", refused },
        { "success: 0", refused },
        { "success=null", refused },
        { "Not success", refused },
        { "no success", refused },
        { "unsuccessful", refused },
        { "successes", refused },
        { "", refused },
    };
    for (const auto& c : cases) {
        Messages.clear();
        Server.Reply(c.reply);
        // An accepted report may delete the window before the loop ends; the QPointer is then null
        // and the delete below does nothing. After a refusal that delete is what frees it.
        QPointer<wndBugReport> window = new wndBugReport;
        window->ctnReport->btnSend->click();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return !Messages.isEmpty(); })) << c.reply.constData();
        // Joined with a separator, so that an unexpected second message shows up in the failure
        // text.
        EXPECT_EQ(Messages.join(QStringLiteral("\n---\n")).toStdString(), c.shown.toStdString()) << c.reply.constData();
        delete window;
    }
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
