/*
 * Drives the HTTP socket against a small server living in the same thread, so nothing moves until
 * an event loop runs, either in a test's wait or inside the socket's waiting calls. A test sets
 * the server's answer, starts a request, waits for a page, download or error event, then checks
 * the recorded events and the requests the server saw. The fixture gives each test its own
 * preferences folder, because requests take their proxy settings from there. The last test needs
 * no server and checks the messages for error codes.
 */
#include "foundation/HTTPSocketVBK.h"
#include "foundation/CorePreferences.h"
#include "foundation/ErrorCodeHandler.h"
#include "support/LoopbackSocket.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A small HTTP/1.1 server on 127.0.0.1. Each request is answered by `respond`; an empty answer leaves the
// connection hanging. Every answer closes its connection.
class TestServer
{
public:
    struct Request
    {
        QByteArray method, target, body;
        QMap<QByteArray, QByteArray> headers; // lower-case names
    };

    TestServer()
    {
        // Port 0 lets the system pick a free port, so several servers can run side by side; url()
        // and port() report the one chosen.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is drained each
            // time.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                m_open.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    // This counts every connection that ends, including those the server itself
                    // closes after an answer. It tells that the client hung up only in tests whose
                    // answers are empty.
                    ++closedByClient;
                    m_open.removeAll(socket);
                    // The socket is still emitting its own signal at this point, so it may not be
                    // deleted on the spot.
                    socket->deleteLater();
                });
            }
        });
    }

    QString url(const QString& path = "/page") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int port() const { return m_server.serverPort(); }

    // Tests replace this between requests. It is called once a request has arrived in full, and
    // its result is sent as it is, status line included.
    std::function<QByteArray(const Request&)> respond = [](const Request&) { return reply(200, "hello"); };
    QList<Request> requests;
    int closedByClient = 0;

    static QByteArray reply(
        int status, const QByteArray& body, const QByteArray& extraHeaders = {}, bool withLength = true)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nConnection: close\r\n" + extraHeaders;
        // Without a length, only the closing of the connection marks the end of the body, so the
        // client cannot know the size in advance.
        if (withLength)
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return out + "\r\n" + body;
    }

private:
    void onData(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so bytes are collected per connection and the
        // parsing starts over on each arrival until the request is complete.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes below.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the length of the blank line that ends the headers. With headers ending at 100
        // and a body of 20, nothing is answered before 124 bytes are in.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        // The body has been copied out by now, so the buffer can be emptied before the answer is
        // made.
        buffer.clear();
        requests.append(request);
        const QByteArray answer = respond(request);
        if (!answer.isEmpty()) {
            socket->write(answer);
            // The connection closes only after the written bytes have gone out, so the answer is
            // not cut short.
            socket->disconnectFromHost();
        }
    }

    // Before the server, so that they outlive it: its connections, deleted with it, take themselves off the list as
    // they close.
    QList<QTcpSocket*> m_open;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QTcpServer m_server;
};

// Every event the socket raises to its owner.
struct EventSpies
{
    explicit EventSpies(HTTPSocketVBK& s)
        : connected(&s, &HTTPSocketVBK::Connected)
        , download(&s, &HTTPSocketVBK::DownloadComplete)
        , error(&s, &HTTPSocketVBK::Error)
        , headers(&s, &HTTPSocketVBK::HeadersReceived)
        , page(&s, &HTTPSocketVBK::PageReceived)
        , progress(&s, &HTTPSocketVBK::ReceiveProgress)
    {
    }
    // Counts all six events, so a test can show that nothing at all was raised, whichever kind it
    // might have been.
    int total() const
    {
        return connected.count() + download.count() + error.count() + headers.count() + page.count() + progress.count();
    }
    // Returns at once if an end event is already recorded. To wait for a second request, clear the
    // page, download and error spies first or wait for a higher count.
    [[nodiscard]] bool waitForEnd(int ms = TestSupport::kHangGuardMs)
    {
        return QTest::qWaitFor([this] { return page.count() + download.count() + error.count() > 0; }, ms);
    }
    QSignalSpy connected, download, error, headers, page, progress;
};

class HTTPSocketVBKTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to be set before the preferences load, and the reset drops what an
        // earlier test left in memory.
        qputenv("TARNWICK_PREFS_DIR", m_prefs.path().toUtf8());
        CorePreferences::ResetForTests();
        CorePreferences::Load();
    }
    void TearDown() override { CorePreferences::ResetForTests(); }

    TestSupport::TempDir m_prefs;
    TestServer server;
};

// Raises the framework's events by hand, as a connection that is still delivering would.
class LateEvents : public HTTPSocketVBK
{
public:
    using HTTPSocketVBK::Event_AuthenticationRequired;
    using HTTPSocketVBK::Event_Error;
    using HTTPSocketVBK::Event_PageReceived;
    using HTTPSocketVBK::Event_SendProgress;
};

} // namespace

TEST_F(HTTPSocketVBKTest, GetDeliversThePageWithItsStatusAndHeaders)
{
    HTTPSocketVBK socket;
    socket.SetRequestHeader("X-Test", "one");
    EventSpies spies(socket);
    socket.Get(server.url("/news?x=1"));
    // No event has been handled yet, so a started request counts as connected before the server
    // has even seen it.
    EXPECT_TRUE(socket.IsConnected());
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.page.count(), 1);
    EXPECT_EQ(spies.page[0][0].toString(), server.url("/news?x=1"));
    EXPECT_EQ(spies.page[0][1].toInt(), 200);
    // The arguments of a page event are address, status, headers and content, in that order.
    EXPECT_EQ(spies.page[0][3].toByteArray(), "hello");
    EXPECT_EQ(spies.connected.count(), 1);
    EXPECT_EQ(spies.headers.count(), 1);
    // How many progress events come depends on how the bytes arrive, so only a lower limit is
    // checked.
    EXPECT_GE(spies.progress.count(), 1);
    EXPECT_EQ(spies.error.count(), 0);
    EXPECT_FALSE(socket.IsConnected());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].method, "GET");
    EXPECT_EQ(server.requests[0].target, "/news?x=1");
    EXPECT_EQ(server.requests[0].headers.value("x-test"), "one");

    server.respond = [](const TestServer::Request&) { return TestServer::reply(404, "missing"); };
    socket.Get(server.url());
    // The first page is still recorded, so waitForEnd() returns immediately and the count of 2
    // does the real waiting.
    ASSERT_TRUE(
        spies.waitForEnd() && QTest::qWaitFor([&] { return spies.page.count() == 2; }, TestSupport::kHangGuardMs));
    EXPECT_EQ(spies.page[1][1].toInt(), 404) << "an HTTP error status is a page, not a socket error";
    EXPECT_EQ(spies.error.count(), 0);
}

TEST_F(HTTPSocketVBKTest, AHandlerMayStartTheNextRequestWhileItHandlesAPage)
{
    HTTPSocketVBK socket;
    QStringList urls;
    QByteArrayList contents;
    QObject::connect(&socket, &HTTPSocketVBK::PageReceived,
        [&](const QString& url, int, const InternetHeaders&, const QByteArray& content) {
            // Only the first page starts another request. The second finds the list filled, which
            // ends the chain at two.
            if (urls.isEmpty())
                socket.Get(server.url("/second"));
            // Read only now: the arguments must outlive the request that the new one replaced.
            urls.append(url);
            contents.append(content);
        });
    socket.Get(server.url("/first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return urls.size() == 2; }, TestSupport::kHangGuardMs));
    EXPECT_EQ(urls[0], server.url("/first"));
    EXPECT_EQ(contents[0], "hello");
    EXPECT_EQ(urls[1], server.url("/second"));
    EXPECT_EQ(contents[1], "hello");
}

TEST_F(HTTPSocketVBKTest, PostSendsTheContentAndTheWaitingFormsReturnTheResult)
{
    server.respond = [](const TestServer::Request& r) { return TestServer::reply(200, "got " + r.body); };
    HTTPSocketVBK socket;
    Dictionary form;
    form.SetValue("name", QString("Ann Doe"));
    form.SetValue("note", QString("a&b=c"));
    socket.SetFormData(form);
    // A space is sent as %20, not as a plus sign. The "&" and "=" inside a value are escaped too,
    // or the server would read "a&b=c" as further fields.
    EXPECT_EQ(socket.Post(server.url("/report"), 10), "got name=Ann%20Doe&note=a%26b%3Dc");
    EXPECT_EQ(socket.HTTPStatusCode(), 200);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].method, "POST");
    EXPECT_EQ(server.requests[0].headers.value("content-type"), "application/x-www-form-urlencoded");

    socket.SetRequestContent("<xml/>", "text/xml");
    EventSpies spies(socket);
    socket.Post(server.url());
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.page.count(), 1);
    EXPECT_EQ(spies.page[0][3].toByteArray(), "got <xml/>");
    EXPECT_EQ(server.requests[1].headers.value("content-type"), "text/xml");

    // The server echoes the body, so a bare "got " shows that the content set for the earlier post
    // is not sent with a Get.
    EXPECT_EQ(socket.Get(server.url(), 10), "got ");
    EXPECT_EQ(spies.page.count(), 1) << "the waiting forms raise no completion events";
}

TEST_F(HTTPSocketVBKTest, DownloadsReplaceTheFileOnlyWhenComplete)
{
    TestSupport::TempDir dir;
    const FolderItem file(dir.file("saved.txt"));
    {
        QFile f(file.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A file that cannot be opened reads as empty, which fails the comparisons below just as wrong
    // content would.
    const auto contents = [&file] {
        QFile f(file.NativePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    HTTPSocketVBK socket;

    server.respond = [](const TestServer::Request&) { return TestServer::reply(404, "error page"); };
    // A 404 is a page for the other forms, but a download counts it as a failure, so the error
    // page never takes the place of the saved file.
    EXPECT_FALSE(socket.Get(server.url(), file, 10));
    EXPECT_EQ(contents(), "old");

    server.respond = [](const TestServer::Request&) { return TestServer::reply(200, QByteArray(5000, 'x')); };
    // The reply of 5000 bytes exceeds this cap, so the download fails although its status is 200.
    socket.MaxReplyBytes = 1000;
    EXPECT_FALSE(socket.Get(server.url(), file, 10));
    EXPECT_EQ(socket.ErrorCode(), HTTPSocket::kReplyTooLarge);
    EXPECT_EQ(contents(), "old");

    socket.MaxReplyBytes = HTTPSocket::kDefaultMaxReplyBytes;
    EventSpies spies(socket);
    socket.Get(server.url(), file);
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.download.count(), 1);
    EXPECT_EQ(spies.download[0][1].toInt(), 200);
    EXPECT_EQ(spies.download[0][3].value<FolderItem>(), file);
    EXPECT_EQ(contents(), QByteArray(5000, 'x'));
    EXPECT_EQ(dir.path(), file.Parent().NativePath());
    // Hidden files are listed as well, so a partial file left behind by any of the three downloads
    // would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "saved.txt" }) << "no leftovers";
}

TEST_F(HTTPSocketVBKTest, ProxyPreferences)
{
    using CorePreferences::SetPrefsValue;
    const struct
    {
        bool enabled;
        const char* address;
        int port; // -1: never set, the registered default
        const char* wantAddress;
        int wantPort;
    } cases[] = {
        { false, "proxy.test", 8080, "", 0 },
        { true, "", 8080, "", 0 },
        { true, "proxy.test", 0, "", 0 },
        { true, "proxy.test", -1, "proxy.test", 80 },
        { true, "proxy.test", 3128, "proxy.test", 3128 },
    };
    // A proxy is used only if it is switched on and has both an address and a usable port. If one
    // of these is missing, address and port both end up cleared.
    for (const auto& c : cases) {
        SetPrefsValue("ProxyEnabled", c.enabled);
        SetPrefsValue("ProxyAddress", c.address);
        if (c.port < 0)
            SetPrefsValue("ProxyPort", "");
        else
            SetPrefsValue("ProxyPort", c.port);
        HTTPSocketVBK socket;
        socket.SetProxyVBK();
        EXPECT_EQ(socket.HTTPProxyAddress, c.wantAddress) << c.address << " " << c.port;
        EXPECT_EQ(socket.HTTPProxyPort, c.wantPort) << c.address << " " << c.port;
    }

    // Every request applies them: here the test server is the proxy.
    SetPrefsValue("ProxyAddress", "127.0.0.1");
    SetPrefsValue("ProxyPort", server.port());
    HTTPSocketVBK socket;
    // The host name need not resolve, since the client connects to the proxy and names the full
    // address in its request line, as the target below shows.
    EXPECT_EQ(socket.Get("http://tarnwick.example/version.xml", 10), "hello");
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].target, "http://tarnwick.example/version.xml");

    // The same socket's next request follows the preference as it is now: switched off, or left without an address,
    // the request goes straight to its server.
    TestServer site;
    for (const char* change : { "ProxyEnabled", "ProxyAddress" }) {
        // Both settings are restored in every round, so that only the one change under test can
        // switch the proxy off.
        SetPrefsValue("ProxyEnabled", true);
        SetPrefsValue("ProxyAddress", "127.0.0.1");
        if (QByteArray(change) == "ProxyEnabled")
            SetPrefsValue("ProxyEnabled", false);
        else
            SetPrefsValue("ProxyAddress", "");
        EXPECT_EQ(socket.Get(site.url("/again"), 10), "hello") << change;
        EXPECT_EQ(socket.HTTPProxyAddress, "") << change;
    }
    EXPECT_EQ(server.requests.size(), 1); // the proxy saw nothing more
    ASSERT_EQ(site.requests.size(), 2);
    EXPECT_EQ(site.requests[1].target, "/again");

    // A port that no proxy can have means no proxy at all.
    HTTPSocket direct;
    direct.HTTPProxyAddress = "127.0.0.1";
    // Port numbers end at 65535. The plain socket class is used here because it takes these fields
    // as set, without going through the preferences.
    direct.HTTPProxyPort = 70000;
    EXPECT_EQ(direct.Get(server.url("/direct"), 10), "hello");
    // A direct request names only the path. Using value(1) gives an empty request if none came, so
    // the check fails without reading past the list.
    EXPECT_EQ(server.requests.value(1).target, "/direct");
}

TEST_F(HTTPSocketVBKTest, FailuresRaiseErrorWithACode)
{
    HTTPSocketVBK socket;
    EventSpies spies(socket);

    const RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    socket.Get(QStringLiteral("http://127.0.0.1:%1/").arg(refusing.Port()));
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.error.count(), 1);
    EXPECT_EQ(spies.error[0][0].toInt(), HTTPSocket::kLostConnection);

    // Certificates are verified: a server that speaks no TLS gives no page.
    spies.error.clear();
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&plain, &QTcpServer::newConnection, [&plain] {
        QTcpSocket* peer = plain.nextPendingConnection();
        // The peer answers the TLS handshake with plain HTTP text, so the handshake fails and no
        // page may be delivered from these bytes.
        peer->write(TestServer::reply(200, "plain"));
        peer->disconnectFromHost();
    });
    socket.Get(QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort()));
    ASSERT_TRUE(spies.waitForEnd());
    EXPECT_EQ(spies.page.count(), 0);
    ASSERT_EQ(spies.error.count(), 1);
    EXPECT_EQ(spies.error[0][0].toInt(), HTTPSocket::kSecureConnectionFailed);

    socket.Port = 0;
    socket.Connect();
    // Clearing after Connect() discards an error raised within the call. The wait therefore
    // succeeds only if the error arrives later, from the event loop.
    spies.error.clear();
    ASSERT_TRUE(spies.waitForEnd());
    EXPECT_EQ(spies.error[0][0].toInt(), HTTPSocket::kInvalidPortError);
}

TEST_F(HTTPSocketVBKTest, TimeLimitAndSizeCap)
{
    server.respond = [](const TestServer::Request&) { return QByteArray(); }; // never answers
    HTTPSocketVBK socket;
    socket.TimeLimitSeconds = 1;
    EventSpies spies(socket);
    socket.Get(server.url());
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.error.count(), 1);
    EXPECT_EQ(spies.error[0][0].toInt(), HTTPSocket::kTimedOut);

    // The waiting form takes its limit in seconds as an argument and raises no event for the
    // failure: the caller gets empty content and has to look at ErrorCode().
    EXPECT_EQ(socket.Get(server.url(), 1), QByteArray());
    EXPECT_EQ(socket.ErrorCode(), HTTPSocket::kTimedOut);

    socket.TimeLimitSeconds = HTTPSocket::kDefaultTimeLimitSeconds;
    socket.MaxReplyBytes = 1000;
    // With a length the size is announced in the headers; without one it emerges only as bytes
    // arrive. The 4000 bytes must be refused either way.
    for (const bool withLength : { true, false }) {
        server.respond = [withLength](const TestServer::Request&) {
            return TestServer::reply(200, QByteArray(4000, 'y'), {}, withLength);
        };
        spies.error.clear();
        // Pages are cleared along with errors, so the zero checked below speaks for this round
        // alone.
        spies.page.clear();
        socket.Get(server.url());
        ASSERT_TRUE(spies.waitForEnd());
        EXPECT_EQ(spies.page.count(), 0) << withLength;
        ASSERT_EQ(spies.error.count(), 1) << withLength;
        EXPECT_EQ(spies.error[0][0].toInt(), HTTPSocket::kReplyTooLarge);
    }
}

TEST_F(HTTPSocketVBKTest, AuthenticationIsAnsweredByTheOwner)
{
    server.respond = [](const TestServer::Request& r) {
        // Basic authentication sends name and password joined by a colon in base64. The first
        // request carries no such header and gets the 401 that makes the socket ask its owner.
        if (r.headers.value("authorization") == "Basic " + QByteArray("ann:secret").toBase64())
            return TestServer::reply(200, "welcome");
        return TestServer::reply(401, "no", "WWW-Authenticate: Basic realm=\"reports\"\r\n");
    };
    HTTPSocketVBK socket;
    int asked = 0;
    // The handler fills in name and password through its references, and returning true has the
    // request sent again with them.
    socket.AuthenticationRequired = [&asked](const InternetHeaders&, QString& name, QString& password) {
        ++asked;
        name = "ann";
        password = "secret";
        return true;
    };
    EXPECT_EQ(socket.Get(server.url(), 10), "welcome");
    EXPECT_EQ(asked, 1);
}

TEST_F(HTTPSocketVBKTest, CloseStopsEveryEvent)
{
    server.respond = [](const TestServer::Request&) { return QByteArray(); };
    auto socket = std::make_unique<HTTPSocketVBK>();
    EventSpies spies(*socket);
    socket->Get(server.url());
    // Closing only after the request has reached the server makes sure that a live exchange is
    // interrupted, not one that never started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, TestSupport::kHangGuardMs));
    // The connection may already have raised events by now, so the later check compares with this
    // number instead of zero.
    const int eventsBefore = spies.total();
    socket->CloseVBK();
    EXPECT_TRUE(socket->WillBeDestroyedVBK());
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient == 1; }, TestSupport::kHangGuardMs))
        << "the request was ended";
    // The connection is closed at both ends: whatever the socket had still pending is a posted event by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(spies.total(), eventsBefore);

    // A socket dropped without CloseVBK closes itself.
    auto dropped = std::make_unique<HTTPSocketVBK>();
    // The server still leaves requests hanging, so the only thing that can end this connection is
    // the destruction of the socket.
    dropped->Get(server.url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, TestSupport::kHangGuardMs));
    dropped.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient == 2; }, TestSupport::kHangGuardMs));
}

TEST_F(HTTPSocketVBKTest, ASocketClosedAndDroppedRightAfterConnectingIsNotCalledLater)
{
    server.respond = [](const TestServer::Request&) { return QByteArray(); }; // never answers
    int errors = 0;
    // Port 0 leaves an invalid port error to be reported, while the real port leaves a connection
    // and its time limit under way. Both are dropped before the event loop runs again.
    for (const int port : { 0, server.port() }) {
        auto socket = std::make_unique<HTTPSocketVBK>();
        QObject::connect(socket.get(), &HTTPSocketVBK::Error, [&errors](int) { ++errors; });
        socket->Address = "127.0.0.1";
        socket->Port = port;
        socket->TimeLimitSeconds = 1;
        socket->Connect();
        socket->CloseVBK();
        socket.reset();
    }
    // A socket left open, whose longer time limit fires after theirs would have: a closed connection's must not.
    HTTPSocketVBK witness;
    // Two seconds outlast the one second given to the dropped sockets, so waiting for this timeout
    // also covers the moment theirs would have fired.
    witness.TimeLimitSeconds = 2;
    EventSpies spies(witness);
    witness.Get(server.url());
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.error.count(), 1);
    EXPECT_EQ(spies.error[0][0].toInt(), HTTPSocket::kTimedOut);
    EXPECT_EQ(errors, 0);
}

TEST_F(HTTPSocketVBKTest, LateEventsAfterCloseReachNoHandler)
{
    LateEvents socket;
    EventSpies spies(socket);
    socket.SendProgress = [](qint64, qint64) { return true; };
    socket.AuthenticationRequired = [](const InternetHeaders&, QString&, QString&) { return true; };
    QString name, password;
    // Both handlers answer true while the socket is open. The false answers after closing thus
    // come from the closed state and not from a missing handler.
    EXPECT_TRUE(socket.Event_SendProgress(1, 2));
    EXPECT_TRUE(socket.Event_AuthenticationRequired("realm", {}, name, password));

    socket.CloseVBK();
    socket.Event_PageReceived("u", 200, {}, "late");
    socket.Event_Error(102);
    EXPECT_EQ(spies.total(), 0);
    EXPECT_FALSE(socket.Event_SendProgress(1, 2));
    EXPECT_FALSE(socket.Event_AuthenticationRequired("realm", {}, name, password));

    LateEvents unbound;
    EXPECT_FALSE(unbound.Event_SendProgress(1, 2)) << "no handler answers False";
}

TEST(ErrorCodeHandler, MessagesForSocketErrorCodes)
{
    using ErrorCodeHandler::GetSocketErrorMsg;
    // These codes are expected to give an empty message, unlike unknown codes, which get a general
    // text containing the number.
    for (const int code : { 101, 102, 104 })
        EXPECT_EQ(GetSocketErrorMsg(code), "") << code;
    const struct
    {
        int code;
        const char* start;
    } cases[] = {
        { 100, "OpenDriverError (Code 100)\n\nThere was an error opening" },
        { 103, "NameResolutionError (Code 103)\n\nUnable to resolve" },
        { 105, "AddressInUseError (Code 105)\n\nCannot use the socket" },
        { 106, "InvalidStateError (Code 106)\n\nThe socket is not in the proper state" },
        { 107, "InvalidPortError (Code 107)\n\nThe port specified" },
        { 108,
            "OutOfMemoryError (Code 108)\n\nThe application no longer has sufficient memory to use the socket "
            "requested.\n\nPlease quit other applications" },
        { -1, "Unknown Socket Error\n\nCode: -1" },
        { HTTPSocket::kOtherError, "Unknown Socket Error\n\nCode: 123" },
        // This client's own failures each have their words.
        { HTTPSocket::kTimedOut, "The server gave no answer in time.\n\n" },
        { HTTPSocket::kReplyTooLarge, "The server's reply was too large.\n\n" },
        { HTTPSocket::kSecureConnectionFailed, "The server's identity could not be verified.\n\n" },
        { HTTPSocket::kRedirectRefused, "The server answered with a redirect that is not followed.\n\n" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(GetSocketErrorMsg(c.code).startsWith(c.start)) << GetSocketErrorMsg(c.code).toStdString();
    // The table checks only how messages begin, so these two lines look into the middle of one and
    // at the end of another, letter for letter.
    EXPECT_TRUE(GetSocketErrorMsg(103).contains("casued by a lack"));
    EXPECT_TRUE(GetSocketErrorMsg(107).endsWith("A normal 'Admin' user does not have root privileges."));
}
