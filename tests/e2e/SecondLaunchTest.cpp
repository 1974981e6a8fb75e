// Files given to a second launch while the program runs: the launch hands them over and ends.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include <sched.h>
#include <signal.h>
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

// The /proc/net/unix lines of connections that wait for a socket's owner to accept them (state 2, no inode yet) at a
// socket of that name.
int connectionsWaitingAt(const QString& socketName)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    int waiting = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && fields[5] == "02" && fields[6] == "0" && line.endsWith('/' + socketName.toUtf8()))
            ++waiting;
    }
    return waiting;
}

// A message box has no title of its own, nor has the progress sheet: the desktop names each after the program. This
// matches any message a launch shows.
const QString kAnyMessage = QStringLiteral("^Tarnwick 2$");

} // namespace

// Launches of photos the test tells apart by their colour, and the list's rows as a run gives them: its outputs are
// named after their rows' places ("row 0.png" for the first), and each is the colour of its photo.
class HandedOverRows : public ProgramEndToEnd
{
protected:
    struct Row
    {
        int launch;
        int file;
    };

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        ASSERT_NO_FATAL_FAILURE(StorePreset("<key>RenameEnabled</key><true/><key>RenameFileName</key><string>row "
                                            "</string><key>RenamePrependage</key><integer>0</integer>"
                                            "<key>RenameAppendage</key><integer>2</integer>"));
    }

    // `count` launches of `filesEach` photos each, in `folder` of the photos' folder.
    std::vector<QStringList> MakeLaunches(int count, int filesEach, const QString& folder = QString())
    {
        const QString photos = Photos() + u'/' + folder;
        QDir().mkpath(photos);
        std::vector<QStringList> launches(count);
        for (int launch = 0; launch < count; ++launch)
            for (int file = 0; file < filesEach; ++file) {
                launches[launch] << photos
                        + QStringLiteral("/%1-%2.png").arg(launch).arg(file, 4, 10, QLatin1Char('0'));
                QImage image(2, 2, QImage::Format_RGB32);
                image.fill(qRgb(launch, file >> 8, file & 0xff));
                EXPECT_TRUE(image.save(launches[launch].back(), "PNG"));
            }
        return launches;
    }

    std::unique_ptr<QProcess> Launch(const QStringList& files)
    {
        auto launch = std::make_unique<QProcess>();
        launch->setProcessEnvironment(m_program.processEnvironment());
        launch->setProcessChannelMode(QProcess::ForwardedChannels);
        launch->start(QStringLiteral(TARNWICK_PROGRAM), files);
        return launch;
    }

    // The rows of the main window once every file is in, in their order, through a run of them all.
    QList<Row> ListedRows(const QString& main)
    {
        QList<Row> rows;
        EXPECT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the files are never all added";
        const QString out = m_account.file(QStringLiteral("out"));
        QDir().mkpath(out);
        Process(main, out);
        EXPECT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); }))
            << "no run";
        const qsizetype written = entries(out).size();
        for (int row = 0; row < written; ++row) {
            const QImage output(out + QStringLiteral("/row %1.png").arg(row));
            if (output.isNull()) {
                ADD_FAILURE() << "no output of row " << row << " among " << written;
                break;
            }
            const QRgb colour = output.pixel(0, 0);
            rows.append({ qRed(colour), qGreen(colour) << 8 | qBlue(colour) });
        }
        return rows;
    }

    // Each launch's files are listed in the order given, one row each, and only where `listed` says.
    static void ExpectListed(const QList<Row>& rows, const std::vector<QStringList>& launches,
        const std::function<bool(int launch, qsizetype rowsOfIt)>& listed)
    {
        std::vector<QList<int>> files(launches.size());
        for (const Row& row : rows) {
            ASSERT_LT(size_t(row.launch), launches.size()) << "a row of no launch";
            files[row.launch] << row.file;
        }
        for (size_t launch = 0; launch < launches.size(); ++launch) {
            if (!listed(int(launch), files[launch].size()))
                continue;
            QList<int> given(launches[launch].size());
            std::iota(given.begin(), given.end(), 0);
            EXPECT_EQ(files[launch], given) << "launch " << launch << ": " << files[launch].size() << " rows of "
                                            << given.size() << ", or not in the order given";
        }
    }
};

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
// 0 and says nothing, however long the program takes over the launches before it, each launch's files are listed,
// all of them, in the order given, and the main window is brought forward once per launch at most, not once per file,
// which keeps the window manager busy for minutes.
TEST_F(HandedOverRows, LaunchesAtOnceHandTheirFilesOverWithoutAWordAndRaiseTheWindowOnceEach)
{
    constexpr int kLaunches = 6;
    constexpr int kFilesEach = 4500;
    constexpr int kBusyPrograms = 8;
    const std::vector<QStringList> launches = MakeLaunches(kLaunches, kFilesEach);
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
    for (const QStringList& files : launches)
        seconds.push_back(Launch(files));
    const auto allEnded = [&] {
        return std::all_of(
            seconds.begin(), seconds.end(), [](const auto& second) { return second->state() == QProcess::NotRunning; });
    };
    // A launch that gave up waits for its message to be answered.
    EXPECT_TRUE(Desktop::WaitFor([&] { return allEnded() || desk().HasWindow(kAnyMessage); }));
    for (auto& program : busy) {
        program->kill();
        program->waitForFinished();
    }
    EXPECT_FALSE(desk().HasWindow(kAnyMessage)) << "a launch says something";
    for (const auto& second : seconds) {
        EXPECT_EQ(second->state(), QProcess::NotRunning);
        EXPECT_EQ(second->exitCode(), 0);
    }
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the files are never all added";
    EXPECT_EQ(manager.ActiveWindow(), main) << "the main window was not brought forward";
    const int requests = manager.ActivationRequests(main);
    EXPECT_GE(requests, 1);
    EXPECT_LE(requests, kLaunches) << "the main window was activated for every file";

    const QList<Row> rows = ListedRows(main);
    EXPECT_EQ(rows.size(), kLaunches * kFilesEach);
    ExpectListed(rows, launches, [](int, qsizetype) { return true; });
    Quit(main);
}

// Launches in flight when the program is asked to quit: it is stopped while they connect and send their files, the
// quit is queued, and it goes on. Each launch is either taken (its files listed before the quit began, as a person's
// own adding of files before a quit) or turned away: then it waits for the program to end and starts in its place, or
// hands its files to the launch that did, which lists them. No launch is told nothing, and none is left saying
// "The application is already running!" while its files are listed nowhere.
TEST_F(HandedOverRows, LaunchesInFlightWhenTheProgramQuitsAreTakenOrStartItsNextCopy)
{
    // Long names, so that the program takes a while to read each launch's message.
    constexpr int kLaunches = 8;
    constexpr int kFilesEach = 1000;
    const std::vector<QStringList> launches = MakeLaunches(kLaunches, kFilesEach, QString(200, u'n'));
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    const pid_t running = pid_t(m_program.processId());
    ASSERT_EQ(::kill(running, SIGSTOP), 0);
    const int strayConnections = connectionsWaitingAt(QStringLiteral("Tarnwick 2.socket"));
    std::vector<std::unique_ptr<QProcess>> seconds;
    for (const QStringList& files : launches)
        seconds.push_back(Launch(files));
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return connectionsWaitingAt(QStringLiteral("Tarnwick 2.socket")) >= strayConnections + kLaunches;
    })) << "the launches do not reach the program";
    ASSERT_EQ(::kill(running, SIGTERM), 0);
    ASSERT_EQ(::kill(running, SIGCONT), 0);

    // Every launch ends, but the one that runs in the program's place. A launch that ends while the program is still
    // there was taken by it (one it turned away waits for it to end), and so may one that has ended by the second look
    // that finds the program gone; one that ends later was taken by the next copy.
    const auto stillRunning = [&] {
        std::vector<QProcess*> running;
        for (const auto& second : seconds)
            if (second->state() != QProcess::NotRunning)
                running.push_back(second.get());
        return running;
    };
    enum class TakenBy { Running, ProgramOrNextCopy, NextCopy };
    std::vector<TakenBy> takenBy(seconds.size(), TakenBy::Running);
    int looksSinceTheProgramEnded = 0;
    ASSERT_TRUE(Desktop::WaitFor([&] {
        const bool programEnded = m_program.state() == QProcess::NotRunning;
        looksSinceTheProgramEnded += programEnded ? 1 : 0;
        for (size_t launch = 0; launch < seconds.size(); ++launch)
            if (takenBy[launch] == TakenBy::Running && seconds[launch]->state() == QProcess::NotRunning)
                takenBy[launch] = looksSinceTheProgramEnded <= 2 ? TakenBy::ProgramOrNextCopy : TakenBy::NextCopy;
        const size_t left = stillRunning().size();
        return programEnded && (left == 0 || (left == 1 && desk().HasWindow(kMain)));
    })) << (m_program.state() == QProcess::NotRunning ? "" : "the program does not quit; ")
        << stillRunning().size() << " launches do not end; a launch says something";
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_FALSE(desk().HasWindow(kAnyMessage)) << "a launch says something";
    for (const auto& second : seconds)
        EXPECT_TRUE(second->state() != QProcess::NotRunning || second->exitCode() == 0) << "a launch ends in error";

    // Each launch is listed by the program that quit or by the next copy, never by neither.
    const std::vector<QProcess*> left = stillRunning();
    QProcess* copy = left.empty() ? nullptr : left.front();
    for (size_t launch = 0; launch < seconds.size(); ++launch)
        if (seconds[launch].get() == copy)
            takenBy[launch] = TakenBy::NextCopy; // its own files
    const QString next = copy ? desk().WaitWindow(kMain) : QString();
    ASSERT_EQ(copy != nullptr, !next.isEmpty()) << "the launch left running shows no main window";
    const QList<Row> rows = copy ? ListedRows(next) : QList<Row>();
    ExpectListed(rows, launches, [](int, qsizetype rowsOfIt) { return rowsOfIt > 0; });
    for (size_t launch = 0; launch < seconds.size(); ++launch) {
        if (takenBy[launch] == TakenBy::NextCopy) {
            EXPECT_TRUE(
                std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row.launch == int(launch); }))
                << "launch " << launch << " ended after the program quit, and the next copy lists none of its files";
        }
    }
    if (!copy)
        return;
    desk().Activate(next);
    desk().Key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(copy->waitForFinished(TestSupport::kHangGuardMs)) << "the next copy does not quit";
}
