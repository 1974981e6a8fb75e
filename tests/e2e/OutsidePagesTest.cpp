// Pages from outside the program as a person meets them: release notes in the program's resources that once held it
// for minutes show at once; release notes and a notice from the maker's site (a server of the test's own) open where
// the main window is, and their links lead where the site means them to, through a stand-in for the browser.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

#include "support/HostilePages.h"
#include "support/LoopbackSocket.h"

#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace E2E;

namespace {

// Places in the setup assistant, in its own coordinates.
const QRect kReleaseNotesIndicator(23, 88, 11, 11);
const QRect kAdditionalIndicator(23, 163, 11, 11);
const QRect kFirstLineOfTheNotes(185, 41, 160, 14);
// Only a guard against a hang, as every wait: such a page once held the program for minutes.
const int kShownMs = TestSupport::kHangGuardMs;

bool holds(const QImage& shot, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.valid(x, y) && test(shot.pixelColor(x, y)))
                return true;
    return false;
}

// The indicator of the step shown, and the text of a page.
bool isBlue(const QColor& c)
{
    return c.blue() > c.red() + 60;
}
bool isText(const QColor& c)
{
    return c.value() < 96;
}

class OutsidePages : public ProgramEndToEnd
{
protected:
    // A copy of the built program, with resources of its own whose release notes are `html`.
    void UseReleaseNotes(const QString& html)
    {
        const QString bundle = m_account.file(QStringLiteral("app"));
        const QDir built = QFileInfo(QStringLiteral(TARNWICK_PROGRAM)).dir();
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Resources/HTML")));
        Program = bundle + QStringLiteral("/tarnwick");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_PROGRAM), Program));
        for (const QString& entry : entries(built.filePath(QStringLiteral("Resources")))) {
            if (entry == QLatin1String("HTML"))
                continue;
            ASSERT_TRUE(QFile::link(
                built.filePath(QStringLiteral("Resources/") + entry), bundle + QStringLiteral("/Resources/") + entry));
        }
        QFile notes(bundle + QStringLiteral("/Resources/HTML/releasenotes.html"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write(html.toUtf8());
    }

    bool WaitShows(
        const QString& window, const QRect& area, bool (*test)(const QColor&), int guardMs = TestSupport::kHangGuardMs)
    {
        return Desktop::WaitFor([&] { return holds(desk().Shot(window), area, test); }, guardMs);
    }
};

} // namespace

// A tree of tables three cells wide and seven deep, then nine nested tables around one word of 190,000 letters: once
// it held the main thread for minutes, with no window drawn and Ctrl+Q unanswered.
TEST_F(OutsidePages, ReleaseNotesThatOnceHeldTheProgramShowAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(UseReleaseNotes(
        TableTree(6) + QStringLiteral("<table><tr><td>").repeated(9) + QString(190000, QLatin1Char('x'))));
    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";

    desk().Click(setup, kContinue[0], kContinue[1]);
    ASSERT_TRUE(WaitShows(setup, kReleaseNotesIndicator, isBlue, kShownMs)) << "the release notes step never shows";
    ASSERT_TRUE(WaitShows(setup, kFirstLineOfTheNotes, isText, kShownMs)) << "the release notes never show";

    desk().Click(setup, kContinue[0], kContinue[1]);
    ASSERT_TRUE(WaitShows(setup, kAdditionalIndicator, isBlue)) << "Continue on the release notes does nothing";
    desk().Click(setup, kContinue[0], kContinue[1]);
    const QString main = desk().WaitWindow(kMain);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    Quit(main);
}

namespace {

const QString kSoftwareUpdate = QStringLiteral("^Software Update$");
const QString kNews = QStringLiteral("^News$");
// A message box has no title of its own: the desktop names it after the program.
const QString kMessageBox = QStringLiteral("^Tarnwick 2$");
// The release notes in the Software Update window, in its own coordinates, inside the viewer's frame (which shows
// the focus in blue).
const QRect kReleaseNotes(108, 96, 428, 212);
// Bounds on what is no hang: a reply held back, a connection that sends nothing.
const auto kServerGuard = std::chrono::milliseconds(TestSupport::kHangGuardMs);

// The maker's site as the program asks it, on this machine: each path answered with its own page (any other with
// "not found"), in threads of its own, so that it answers whatever the test is waiting on. Replies can be held back
// until the test lets them go.
class SiteServer
{
public:
    SiteServer()
    {
        const LoopbackSocket bound = LoopbackSocket::Bound();
        m_socket = bound.socket;
        if (bound.port == 0 || ::listen(m_socket, 16) != 0)
            return;
        m_port = quint16(bound.port);
        m_accepting = std::thread([this] { accept(); });
    }
    ~SiteServer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_held = false;
        }
        m_changed.notify_all();
        if (m_accepting.joinable())
            m_accepting.join();
        for (std::thread& answer : m_answers)
            answer.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    bool Listening() const { return m_port != 0; }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // The page for requests whose path is `path` (the query after it does not matter).
    void Serve(const QByteArray& path, const QByteArray& body)
    {
        const std::lock_guard lock(m_mutex);
        m_pages[path] = body;
    }
    void Hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void Release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    // The paths asked for so far.
    QList<QByteArray> Asked() const
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    void accept()
    {
        for (;;) {
            pollfd ready { m_socket, POLLIN, 0 };
            const int events = ::poll(&ready, 1, 50);
            {
                const std::lock_guard lock(m_mutex);
                if (m_stopping)
                    return;
            }
            if (events <= 0)
                continue;
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const std::lock_guard lock(m_mutex);
            m_answers.emplace_back([this, client] { answer(client); });
        }
    }

    void answer(int client)
    {
        QByteArray request;
        const auto deadline = std::chrono::steady_clock::now() + kServerGuard;
        while (!request.contains("\r\n\r\n") && request.size() < 65536 && std::chrono::steady_clock::now() < deadline) {
            pollfd ready { client, POLLIN, 0 };
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, got);
        }
        const QByteArray target = request.left(request.indexOf("\r\n")).split(' ').value(1);
        const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        QByteArray reply;
        {
            std::unique_lock lock(m_mutex);
            m_asked << path;
            m_changed.wait_for(lock, kServerGuard, [this] { return !m_held; });
            const auto page = m_pages.find(path);
            const bool found = page != m_pages.end();
            const QByteArray body = found ? page->second : QByteArray("not found");
            reply = QByteArray("HTTP/1.1 ") + (found ? "200 OK" : "404 Not Found")
                + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body;
        }
        for (qsizetype sent = 0; sent < reply.size();) {
            const ssize_t put = ::write(client, reply.constData() + sent, size_t(reply.size() - sent));
            if (put <= 0)
                break;
            sent += put;
        }
        ::close(client);
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::thread m_accepting;
    std::vector<std::thread> m_answers;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<QByteArray, QByteArray> m_pages;
    QList<QByteArray> m_asked;
    bool m_held = false;
    bool m_stopping = false;
};

// The version query's answer: a newer version, with these release notes.
QByteArray newerVersion(const QByteArray& releaseNotes)
{
    return "<?xml version=\"1.0\"?><versions><Tarnwick2><version>99.0</version><minimumSystemVersion>10.6"
           "</minimumSystemVersion><linuxpath>https://tarnwick.example/get</linuxpath><releasenotes><![CDATA["
        + releaseNotes + "]]></releasenotes></Tarnwick2></versions>";
}

QByteArray latestNotice(const QByteArray& message)
{
    return "<?xml version=\"1.0\"?><notices><latestnotice><UUID>5</UUID><message><![CDATA[" + message
        + "]]></message></latestnotice></notices>";
}

// A link's blue.
bool isLinkBlue(const QColor& c)
{
    return c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
}

// The lines of link text in an area of a picture, from the top, each as the point of its first link pixel.
QList<QPoint> linkLines(const QImage& shot, const QRect& area)
{
    QList<QPoint> lines;
    int lastRow = -10;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!shot.valid(x, y) || !isLinkBlue(shot.pixelColor(x, y)))
                continue;
            if (y > lastRow + 4) // the underline and the letters above it are one line
                lines << QPoint(x, y);
            else
                lines.back().setX(std::min(lines.back().x(), x));
            lastRow = y;
            break;
        }
    }
    return lines;
}

// The program with the maker's site on a server of the test's own, and a browser that writes down what it is given.
class PagesFromTheSite : public OutsidePages
{
protected:
    void SetUp() override
    {
        OutsidePages::SetUp();
        ASSERT_TRUE(Site.Listening()) << "no server for the site";
        qputenv("TARNWICK_TEST_WEBSITE", Site.Address().toUtf8());
        // The desktop's opener of addresses, first on the program's search path.
        const QString bin = m_account.file(QStringLiteral("browser"));
        ASSERT_TRUE(QDir().mkpath(bin));
        m_browsed = m_account.file(QStringLiteral("browsed.txt"));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(m_browsed) + "'\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ProgramSearchPath = bin + QLatin1Char(':') + qEnvironmentVariable("PATH");
    }
    void TearDown() override
    {
        qunsetenv("TARNWICK_TEST_WEBSITE");
        OutsidePages::TearDown();
    }

    // What the browser was given, one address a line.
    QStringList Browsed() const
    {
        QFile file(m_browsed);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    SiteServer Site;

private:
    QString m_browsed;
};

} // namespace

// Whether the window lies centred over the main window, as the window manager shows them; else why not.
::testing::AssertionResult centredOver(WindowManagerView& places, const QString& window, const QString& main)
{
    const QRect place = places.Framed(window);
    const QPoint offCentre = place.center() - places.Framed(main).center();
    if (offCentre.manhattanLength() > 4)
        return ::testing::AssertionFailure()
            << "not over the main window: " << offCentre.x() << ", " << offCentre.y() << " off its centre";
    if (!places.Screen().contains(place))
        return ::testing::AssertionFailure() << "off the screen";
    return ::testing::AssertionSuccess();
}

// The Software Update window and a notice, which come with the replies of the first start's checks, open centred
// over the main window wherever it is, as the run's questions do, not in a corner of the screen.
TEST_F(PagesFromTheSite, TheUpdateAndNoticeWindowsOpenOverTheMainWindow)
{
    Site.Serve("/versions.php", newerVersion("<p>Faster.</p>"));
    Site.Serve("/webnotices.php", latestNotice("<p>News from the maker.</p>"));
    Site.Hold();
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the main window is never drawn";
    ASSERT_TRUE(Desktop::WaitFor([&] { return Site.Asked().size() >= 2; }))
        << "the program asks the site for no update or notice";

    // The main window taken towards the screen's top left corner before the replies come; a key it answers after
    // the move tells that the program knows where the window now is.
    WindowManagerView places(desk().Display());
    const QRect where = places.Framed(main);
    places.Move(main, 40, 40);
    ASSERT_TRUE(Desktop::WaitFor([&] { return places.Framed(main) != where; })) << "the main window does not move";
    ASSERT_TRUE(desk().KeyChanging(main, QStringLiteral("Tab"))) << "the main window does not answer Tab";
    Site.Release();

    for (const QString& title : { kSoftwareUpdate, kNews }) {
        const QString window = desk().WaitWindow(title);
        ASSERT_FALSE(window.isEmpty()) << "no window " << title.toStdString();
        EXPECT_TRUE(Desktop::WaitFor([&] { return bool(centredOver(places, window, main)); }))
            << title.toStdString() << ": " << centredOver(places, window, main).message();
    }
    Quit(main);
}

// In the release notes of the Software Update window: a relative link opens the site's page in the browser, a link
// into the notes scrolls them to its place, and a link to a file on this computer is refused, with a message.
TEST_F(PagesFromTheSite, LinksInTheReleaseNotesLeadWhereTheSiteMeansThem)
{
    Site.Serve("/versions.php",
        newerVersion("<p><a href=\"notes/2.1.html\">What is new in 2.1</a></p><p><a href=\"#changes\">All the "
                     "changes</a></p><p><a href=\"file:///etc/hostname\">A file on this computer</a></p>"
            + QByteArray("<p>More about this version.</p>").repeated(40)
            + "<h2 id=\"changes\">Changes</h2><p>Every change.</p>"
            + QByteArray("<p>More about this version.</p>").repeated(40)));
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    const QString update = desk().WaitWindow(kSoftwareUpdate);
    ASSERT_FALSE(update.isEmpty()) << "no Software Update window";
    // The reply came at once, maybe before the window manager had placed the main window: it is still over it.
    WindowManagerView places(desk().Display());
    EXPECT_TRUE(Desktop::WaitFor([&] { return bool(centredOver(places, update, main)); }))
        << centredOver(places, update, main).message();
    QList<QPoint> links;
    ASSERT_TRUE(Desktop::WaitFor([&] { return (links = linkLines(desk().Shot(update), kReleaseNotes)).size() == 3; }))
        << "the release notes do not show their three links: " << links.size();

    // The relative link: the page beside the reply on the site, in the browser.
    desk().Click(update, links[0].x() + 3, links[0].y() + 3);
    const QString page = Site.Address() + QStringLiteral("/notes/2.1.html");
    ASSERT_TRUE(Desktop::WaitFor([&] { return Browsed().contains(page); }))
        << "the browser is given: " << Browsed().join(QLatin1Char(' ')).toStdString();

    // The file: refused, in words the message box lets the person copy.
    desk().Click(update, links[2].x() + 3, links[2].y() + 3);
    const QString message = desk().WaitWindow(kMessageBox);
    ASSERT_FALSE(message.isEmpty()) << "the refused link says nothing";
    desk().Activate(message);
    desk().Key(QStringLiteral("ctrl+c"));
    QString copied;
    EXPECT_TRUE(Desktop::WaitFor([&] {
        copied = desk().Clipboard();
        return copied.contains(QStringLiteral("The link was not opened."))
            && copied.contains(QStringLiteral("file:///etc/hostname"));
    })) << "the message copies: "
        << copied.toStdString();
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kMessageBox)) << "Return does not answer the message";
    EXPECT_EQ(Browsed(), QStringList { page });

    // The link into the notes: they scroll until the links have gone from sight and the heading is at the top.
    desk().Click(update, links[1].x() + 3, links[1].y() + 3);
    const QRect top(kReleaseNotes.left(), kReleaseNotes.top(), kReleaseNotes.width(), 40);
    EXPECT_TRUE(Desktop::WaitFor([&] {
        const QImage shot = desk().Shot(update);
        return linkLines(shot, kReleaseNotes).isEmpty() && holds(shot, top, isText);
    })) << "the notes do not scroll to their changes";
    EXPECT_FALSE(desk().HasWindow(kMessageBox));
    EXPECT_EQ(Browsed(), QStringList { page });
    Quit(main);
}
