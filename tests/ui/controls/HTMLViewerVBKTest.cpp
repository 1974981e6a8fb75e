#include "ui/controls/HTMLViewerVBK.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/ShowURL.h"
#include "platform/SystemLog.h"
#include "support/gui/GuiTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <sys/stat.h>

namespace {

struct LogCapture
{
    QStringList Lines;
    ScopedSystemLog sink { [this](const QString& line) { Lines << line; } };
};

int modeOf(const FolderItem& file)
{
    struct stat st;
    return ::stat(file.NativePath().toLocal8Bit().constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(HTMLViewerVBK, PagesArePrivateAndAllDeletedWithTheViewerNewestFirst)
{
    LogCapture log;
    auto viewer = std::make_unique<HTMLViewerVBK>();
    viewer->LoadTemporaryPageVBK("<p>first</p>");
    viewer->LoadTemporaryPageVBK("");
    ASSERT_EQ(viewer->TemporaryPages().size(), 2u);
    const FolderItem first = viewer->TemporaryPages()[0];
    const FolderItem second = viewer->TemporaryPages()[1];
    EXPECT_EQ(modeOf(first), 0600);
    EXPECT_EQ(modeOf(second), 0600);
    EXPECT_TRUE(viewer->toPlainText().isEmpty());
    EXPECT_EQ(viewer->findChildren<QTextDocument*>().size(), 1); // the page shown, none of the pages before
    viewer.reset(); // destroyed before the event loop ever ran
    EXPECT_FALSE(first.Exists());
    EXPECT_FALSE(second.Exists());
    EXPECT_TRUE(log.Lines.isEmpty());
}

TEST(HTMLViewerVBK, AFileGoneIsSkippedAndOneThatCannotGoIsLogged)
{
    LogCapture log;
    auto viewer = std::make_unique<HTMLViewerVBK>();
    for (int i = 0; i < 3; ++i)
        viewer->LoadTemporaryPageVBK(QString("<p>%1</p>").arg(i));
    std::vector<FolderItem> pages = viewer->TemporaryPages();
    QFile::remove(pages[0].NativePath());
    // A folder with contents in place of the middle page cannot be deleted.
    QFile::remove(pages[1].NativePath());
    QDir().mkpath(pages[1].NativePath() + "/inside");
    viewer.reset();
    EXPECT_EQ(log.Lines, QStringList { "Failed to delete temporary HTML file at: " + pages[1].AbsolutePath() });
    EXPECT_FALSE(pages[2].Exists());
    QDir(pages[1].NativePath()).removeRecursively();
}

TEST(HTMLViewerVBK, ScriptsAndOutsideResourcesLoadNothing)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString remote = QString("http://127.0.0.1:%1/").arg(server.serverPort());
    QFile secret(QDir::tempPath() + "/tarnwick-viewer-secret.css");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("p { color: red }");
    secret.close();
    HTMLViewerVBK viewer;
    GuiTestKit::ShowAndWait(&viewer);
    viewer.LoadTemporaryPageVBK("<html><head><script>document.write('ran')</script>"
                                "<link rel=stylesheet href='file://"
        + secret.fileName()
        + "'></head><body>"
          "<img src='"
        + remote + "a.png'><img src='/etc/hostname'><p>text</p></body></html>");
    GuiTestKit::Grab(&viewer);
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_FALSE(server.waitForNewConnection(100));
    EXPECT_FALSE(viewer.toPlainText().contains("ran"));
    QFile::remove(secret.fileName());
}

TEST(HTMLViewerVBK, WithoutATemporaryItemThePageStaysAsItWas)
{
    QStringList shown;
    const ScopedPresenter presenter([&](const Presenter::MessageRequest& r) {
        shown << r.message;
        return 0;
    });
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent-folder-for-tarnwick");
    HTMLViewerVBK viewer;
    viewer.setHtml("<p>before</p>");
    viewer.LoadTemporaryPageVBK("<p>after</p>");
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    EXPECT_EQ(shown,
        QStringList { "Could not load temporary HTML page because a temporary item could not be allocated "
                      "on the startup disk." });
    EXPECT_EQ(viewer.toPlainText(), "before");
    EXPECT_TRUE(viewer.TemporaryPages().empty());
}

TEST(HTMLViewerVBK, AFailedWriteShowsOnlyTheWritersMessageAndLeavesNoFile)
{
    QStringList shown;
    const ScopedPresenter presenter([&](const Presenter::MessageRequest& r) {
        shown << r.message;
        return 0;
    });
    const ScopedFolderItemFaults faults(
        [](FolderItemFaults::Step step, const QString&) { return step == FolderItemFaults::Step::Write ? ENOSPC : 0; });
    // A temporary folder of this test's own, so that what is left in it is this page's.
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    {
        HTMLViewerVBK viewer;
        viewer.setHtml("<p>before</p>");
        viewer.LoadTemporaryPageVBK("<p>secret</p>");
        EXPECT_EQ(viewer.toPlainText(), "before");
        EXPECT_TRUE(viewer.TemporaryPages().empty());
        QDirIterator left(tmp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        EXPECT_FALSE(left.hasNext()) << "left behind: " << left.next().toStdString();
    }
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("There was en error writing to the destination file."));
}

namespace {

// A click on the link whose text starts with `text`, where the viewer shows it.
void clickLink(HTMLViewerVBK& viewer, const QString& text)
{
    QTextCursor link(viewer.document());
    link.setPosition(int(viewer.toPlainText().indexOf(text)));
    GuiTestKit::Click(viewer.viewport(), viewer.cursorRect(link).center() + QPoint(2, 0));
}

// Where the text starting with `text` lies, from the viewer's top as shown.
int shownTop(HTMLViewerVBK& viewer, const QString& text)
{
    QTextCursor place(viewer.document());
    place.setPosition(int(viewer.toPlainText().indexOf(text)));
    return viewer.cursorRect(place).top();
}

// A page with links on its first line and a place far below them: a heading with an id.
QString pageWithPlaces(const QString& links)
{
    return "<p>" + links + "</p>" + QStringLiteral("<p>filler</p>").repeated(80)
        + "<h2 id=\"changes\">Changes</h2><p>What changed</p>" + QStringLiteral("<p>filler</p>").repeated(80);
}

struct OpenedLinks
{
    QStringList Opened;
    QStringList Shown;
    ScopedURLOpener opener { [this](const QString& url) {
        Opened << url;
        return true;
    } };
    ScopedPresenter presenter { [this](const Presenter::MessageRequest& r) {
        Shown << r.message;
        return 0;
    } };
};

} // namespace

// A page from a server leads where its address says: a relative link to the server's page beside it, a link into
// the page to its place there (the page scrolls and nothing opens), a link to a file nowhere, with a word.
TEST(HTMLViewerVBK, LinksLeadWhereThePagesAddressSays)
{
    OpenedLinks links;
    HTMLViewerVBK viewer;
    viewer.resize(436, 220);
    GuiTestKit::ShowAndWait(&viewer);
    viewer.LoadTemporaryPageVBK(
        pageWithPlaces("<a href=\"notes/2.1.html\">notes</a> <a href=\"/help/\">help</a> "
                       "<a href=\"file:///etc/passwd\">file</a> <a href=\"#changes\">changes</a>"),
        QUrl("https://tarnwick.example/versions.php?app=Tarnwick%202&v=2"));
    GuiTestKit::Grab(&viewer);

    clickLink(viewer, "notes");
    clickLink(viewer, "help");
    EXPECT_EQ(
        links.Opened, (QStringList { "https://tarnwick.example/notes/2.1.html", "https://tarnwick.example/help/" }));
    EXPECT_TRUE(links.Shown.isEmpty());
    clickLink(viewer, "file");
    EXPECT_EQ(links.Opened.size(), 2);
    EXPECT_EQ(links.Shown, QStringList { "The link was not opened." });

    ASSERT_GT(shownTop(viewer, "Changes"), viewer.viewport()->height());
    clickLink(viewer, "changes");
    EXPECT_EQ(links.Opened.size(), 2);
    EXPECT_EQ(links.Shown.size(), 1);
    EXPECT_GT(viewer.verticalScrollBar()->value(), 0);
    EXPECT_GE(shownTop(viewer, "Changes"), 0);
    EXPECT_LT(shownTop(viewer, "Changes"), 20) << "the heading is not at the top";
}

// A page with no address of its own (a text the program builds) has no neighbours to lead to: a relative link goes
// nowhere, with a word; its links into the page still lead to their places. A page the program ships leads to the
// pages beside it in its folder.
TEST(HTMLViewerVBK, APageWithoutAnAddressStillLeadsIntoItself)
{
    OpenedLinks links;
    HTMLViewerVBK viewer;
    viewer.resize(436, 220);
    GuiTestKit::ShowAndWait(&viewer);
    viewer.LoadTemporaryPageVBK(pageWithPlaces("<a href=\"notes.html\">notes</a> <a href=\"#changes\">changes</a>"));
    GuiTestKit::Grab(&viewer);
    clickLink(viewer, "notes");
    EXPECT_TRUE(links.Opened.isEmpty());
    EXPECT_EQ(links.Shown, QStringList { "The link was not opened." });
    clickLink(viewer, "changes");
    EXPECT_LT(shownTop(viewer, "Changes"), 20) << "the heading is not at the top";
    EXPECT_TRUE(links.Opened.isEmpty());

    QTemporaryDir folder;
    QFile notes(folder.filePath("releasenotes.html"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(pageWithPlaces("<a href=\"older.html#fixes\">older</a> <a href=\"#changes\">changes</a>").toUtf8());
    notes.close();
    std::vector<QUrl> asked;
    viewer.NewWindow = [&](const QUrl& url) { asked.push_back(url); };
    ASSERT_EQ(viewer.LoadPage(FolderItem(notes.fileName())), 0);
    GuiTestKit::Grab(&viewer);
    clickLink(viewer, "older");
    clickLink(viewer, "changes");
    QUrl older = QUrl::fromLocalFile(folder.filePath("older.html"));
    older.setFragment("fixes");
    EXPECT_EQ(asked, std::vector<QUrl> { older });
    EXPECT_LT(shownTop(viewer, "Changes"), 20) << "the heading is not at the top";
}
