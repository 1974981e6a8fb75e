// Files given to a second launch while the program runs: the launch hands them over and ends.
#include "ProgramEndToEnd.h"

using namespace E2E;

namespace {

void savePng(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

} // namespace

// The running instance was started in its own folder, which holds a file of the same name: a relative name given to
// the second launch means the file in the second launch's folder, and a name only that folder holds arrives too.
TEST_F(ProgramEndToEnd, RelativeNamesGivenToASecondLaunchMeanItsOwnFolder)
{
    const QString runningFolder = m_account.file(QStringLiteral("home"));
    const QString launchFolder = m_account.file(QStringLiteral("elsewhere"));
    QDir().mkpath(launchFolder);
    const QSize decoySize(320, 240), wantedSize(200, 150), onlyHereSize(90, 60);
    ASSERT_NO_FATAL_FAILURE(savePng(runningFolder + QStringLiteral("/decoy.png"), decoySize, Qt::darkRed));
    ASSERT_NO_FATAL_FAILURE(savePng(launchFolder + QStringLiteral("/decoy.png"), wantedSize, Qt::darkGreen));
    ASSERT_NO_FATAL_FAILURE(savePng(launchFolder + QStringLiteral("/only-here.png"), onlyHereSize, Qt::darkBlue));
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setWorkingDirectory(launchFolder);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), { QStringLiteral("decoy.png"), QStringLiteral("./only-here.png") });
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    EXPECT_EQ(second.exitCode(), 0);

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList expected = { QStringLiteral("decoy.png"), QStringLiteral("only-here.png") };
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == expected && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    EXPECT_EQ(QImage(out + QStringLiteral("/decoy.png")).size(), wantedSize) << "the running instance's file was taken";
    EXPECT_EQ(QImage(out + QStringLiteral("/only-here.png")).size(), onlyHereSize);
    Quit(main);
}

// The main window closed while Preferences stays open, so the program runs on without one: a second launch that
// names no files brings the main window back, as the desktop's reopen request does, and says the program is running.
TEST_F(ProgramEndToEnd, ASecondLaunchWithoutFilesShowsTheMainWindowAgain)
{
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    ASSERT_FALSE(desk().WaitWindow(kPreferences).isEmpty()) << "Preferences... opens no window";
    desk().Close(main);
    ASSERT_TRUE(desk().WaitNoWindow(kMain)) << "the main window does not close";
    ASSERT_EQ(m_program.state(), QProcess::Running) << "the program quit with Preferences open";

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_FALSE(desk().WaitWindow(kMain).isEmpty()) << "the main window does not come back";
    // The second launch's own message, which waits for its OK.
    const QString told = desk().WaitWindow(QStringLiteral("^Tarnwick 2$"));
    EXPECT_FALSE(told.isEmpty()) << "the second launch says nothing";
    if (!told.isEmpty()) {
        desk().Activate(told);
        desk().Key(QStringLiteral("Return"));
    }
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    EXPECT_EQ(second.exitCode(), 0);
}
