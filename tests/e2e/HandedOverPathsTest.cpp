// Paths handed to the program as the file system reads them: a ".." after a linked folder, a name that is not
// UTF-8.
#include "ProgramEndToEnd.h"

#include <QFileInfo>

#include <unistd.h>

using namespace E2E;

namespace {

// A message box has no title of its own: the desktop names it after the program.
const QString kHandedOverMessage = QStringLiteral("^Tarnwick 2$");

void savePicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

} // namespace

// here/link is a link to elsewhere/sub: here/link/../pic.png is elsewhere/pic.png, as any program opening it finds,
// not here/pic.png, which the letters alone would make of it.
TEST_F(ProgramEndToEnd, ADotDotAfterALinkedFolderMeansTheLinksParent)
{
    const QDir photos(Photos());
    ASSERT_TRUE(photos.mkpath(QStringLiteral("elsewhere/sub")) && photos.mkpath(QStringLiteral("here")));
    const QSize meant(200, 150), decoy(320, 240);
    ASSERT_NO_FATAL_FAILURE(savePicture(photos.filePath(QStringLiteral("elsewhere/pic.png")), meant));
    ASSERT_NO_FATAL_FAILURE(savePicture(photos.filePath(QStringLiteral("here/pic.png")), decoy));
    ASSERT_TRUE(
        QFile::link(photos.filePath(QStringLiteral("elsewhere/sub")), photos.filePath(QStringLiteral("here/link"))));
    const QString given = photos.filePath(QStringLiteral("here/link/../pic.png"));
    ASSERT_EQ(QImage(given).size(), meant) << "the file system reads another file";

    const QString main = StartFirstTime({ given });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the picture is never added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); }));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("pic.png") });
    EXPECT_EQ(QImage(out + QStringLiteral("/pic.png")).size(), meant) << "another folder's picture was processed";
    Quit(main);
}

// A second launch given a file whose name is not UTF-8 (as a shell's * gives it) hands it over, and the running
// program tells it in its message, as a first launch does.
TEST_F(ProgramEndToEnd, ANameThatIsNotUtf8FromASecondLaunchIsTold)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(Photos() + QStringLiteral("/scratch.png"), "PNG"));
    const QByteArray bad = QFile::encodeName(Photos()) + "/caf\xE9.png"; // Latin-1, not UTF-8
    ASSERT_EQ(::rename(QFile::encodeName(Photos() + QStringLiteral("/scratch.png")).constData(), bad.constData()), 0);
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setWorkingDirectory(Photos());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec \"$0\" *"), QStringLiteral(TARNWICK_PROGRAM) });
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    EXPECT_EQ(second.exitCode(), 0);

    const QString told = desk().WaitWindow(kHandedOverMessage);
    ASSERT_FALSE(told.isEmpty()) << "the name is dropped without a word";
    desk().Activate(told);
    desk().Key(QStringLiteral("ctrl+c"));
    const QString expected = QStringLiteral("1 file could not be added.\n\nNames that are not valid UTF-8 cannot be "
                                            "opened. Rename these files, then add them again:\n\n")
        + QFileInfo(Photos()).canonicalFilePath() + QStringLiteral("/caf\uFFFD.png");
    EXPECT_TRUE(Desktop::WaitFor([&] { return desk().Clipboard() == expected; }))
        << "the message says: " << desk().Clipboard().toStdString();
    Quit(main);
}
