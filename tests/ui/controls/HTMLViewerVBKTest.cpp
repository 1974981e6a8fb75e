#include "ui/controls/HTMLViewerVBK.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "support/gui/GuiTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>
#include <sys/stat.h>

namespace {

struct LogCapture
{
    LogCapture()
    {
        previous = SystemLog::SetSink([this](const QString& line) { Lines << line; });
    }
    ~LogCapture() { SystemLog::SetSink(previous); }
    QStringList Lines;
    SystemLog::Sink previous;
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
    auto previous = Presenter::SetHandler([&](const Presenter::MessageRequest& r) {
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
    Presenter::SetHandler(previous);
    EXPECT_EQ(shown,
        QStringList { "Could not load temporary HTML page because a temporary item could not be allocated "
                      "on the startup disk." });
    EXPECT_EQ(viewer.toPlainText(), "before");
    EXPECT_TRUE(viewer.TemporaryPages().empty());
}

TEST(HTMLViewerVBK, AFailedWriteShowsOnlyTheWritersMessageAndLeavesNoFile)
{
    QStringList shown;
    auto previous = Presenter::SetHandler([&](const Presenter::MessageRequest& r) {
        shown << r.message;
        return 0;
    });
    auto previousHook = FolderItemFaults::SetHook(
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
    FolderItemFaults::SetHook(previousHook);
    Presenter::SetHandler(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("There was en error writing to the destination file."));
}
