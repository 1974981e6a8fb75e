// Files given to a second launch while the program runs: the launch hands them over and ends.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <sched.h>
#include <unistd.h>

using namespace E2E;

namespace {

void savePng(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// The last processor this test may run on: where the running program is kept busy, away from the processors kept
// free for measurements.
int lastAllowedProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int last = 0;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                last = cpu;
    return last;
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

// The main window moved and then closed while Preferences stays open, so the program runs on without one: a second
// launch that names no files brings the main window back where it was, as the desktop's reopen request does, not
// wherever the window manager finds room, and says the program is running.
TEST_F(ProgramEndToEnd, ASecondLaunchWithoutFilesShowsTheMainWindowAgain)
{
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    WindowManagerView manager(desk().Display());
    const QRect first = manager.Framed(main);
    manager.Move(main, 40, 30);
    ASSERT_TRUE(Desktop::WaitFor([&] { return manager.Framed(main).topLeft() != first.topLeft(); }));
    const QRect left = manager.Framed(main);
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
    const QString again = desk().WaitWindow(kMain);
    EXPECT_FALSE(again.isEmpty()) << "the main window does not come back";
    EXPECT_TRUE(Desktop::WaitFor([&] { return manager.Framed(again) == left; }))
        << "the main window comes back at " << manager.Framed(again).x() << ", " << manager.Framed(again).y()
        << " and not where it was, at " << left.x() << ", " << left.y();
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

// Launches at once, each with thousands of files as xargs gives them, while the running program shares its processor
// with busy programs and its main window is behind Preferences: every launch whose files the program takes ends with
// 0 and says nothing, however long the program takes over the launches before it, and the main window is brought
// forward once per launch at most, not once per file, which keeps the window manager busy for minutes.
TEST_F(ProgramEndToEnd, LaunchesAtOnceHandTheirFilesOverWithoutAWordAndRaiseTheWindowOnceEach)
{
    constexpr int kLaunches = 6;
    constexpr int kFilesEach = 4500;
    constexpr int kBusyPrograms = 8;
    ASSERT_NO_FATAL_FAILURE(savePng(Photos() + QStringLiteral("/one.png"), QSize(8, 8), Qt::darkGreen));
    const QByteArray one = QFile::encodeName(Photos() + QStringLiteral("/one.png"));
    std::vector<QStringList> launches(kLaunches);
    for (int launch = 0; launch < kLaunches; ++launch)
        for (int file = 0; file < kFilesEach; ++file) {
            launches[launch] << Photos() + QStringLiteral("/%1-%2.png").arg(launch).arg(file, 4, 10, QLatin1Char('0'));
            ASSERT_EQ(::link(one.constData(), QFile::encodeName(launches[launch].back()).constData()), 0);
        }
    ProgramCores = QString::number(lastAllowedProcessor());
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    const QString preferences = desk().WaitWindow(kPreferences);
    ASSERT_FALSE(preferences.isEmpty()) << "Preferences... opens no window";
    WindowManagerView manager(desk().Display());
    ASSERT_TRUE(Desktop::WaitFor([&] { return manager.ActiveWindow() == preferences; }));
    manager.CountActivationRequests();

    std::vector<std::unique_ptr<QProcess>> busy;
    for (int program = 0; program < kBusyPrograms; ++program) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("taskset"),
            { QStringLiteral("-c"), ProgramCores, QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("while :; do :; done") });
    }
    std::vector<std::unique_ptr<QProcess>> seconds;
    for (const QStringList& files : launches) {
        seconds.push_back(std::make_unique<QProcess>());
        seconds.back()->setProcessEnvironment(m_program.processEnvironment());
        seconds.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        seconds.back()->start(QStringLiteral(TARNWICK_PROGRAM), files);
    }
    const auto allEnded = [&] {
        return std::all_of(
            seconds.begin(), seconds.end(), [](const auto& second) { return second->state() == QProcess::NotRunning; });
    };
    // A launch that gave up waits for its message to be answered.
    EXPECT_TRUE(Desktop::WaitFor([&] { return allEnded() || desk().HasWindow(kProgress); }));
    for (auto& program : busy) {
        program->kill();
        program->waitForFinished();
    }
    EXPECT_FALSE(desk().HasWindow(kProgress)) << "a launch says something";
    for (const auto& second : seconds) {
        EXPECT_EQ(second->state(), QProcess::NotRunning);
        EXPECT_EQ(second->exitCode(), 0);
    }
    ASSERT_TRUE(desk().WaitStill(main, kBusyWheel)) << "the files are never all added";
    EXPECT_EQ(manager.ActiveWindow(), main) << "the main window was not brought forward";
    const int requests = manager.ActivationRequests(main);
    EXPECT_GE(requests, 1);
    EXPECT_LE(requests, kLaunches) << "the main window was activated for every file";
}
