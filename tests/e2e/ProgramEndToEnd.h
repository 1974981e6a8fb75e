#pragma once

// The built program, started as a person starts it and driven only from outside: the command line, clicks and keys
// on a virtual display. Each test has a fresh account (home, XDG folders, preference folder) of its own, and each
// CTest test runs one case on a display of its own.
#include "Desktop.h"

#include "support/TestSupport.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#include <sys/types.h>

namespace E2E {

// Titles of the windows, as regular expressions. The progress sheet has no title of its own: the desktop names it
// after the program.
inline const QString kSetup = QStringLiteral("^Tarnwick 2 Setup$");
inline const QString kMain = QStringLiteral("^Tarnwick$");
inline const QString kDestination = QStringLiteral("^Choose a Destination$");
inline const QString kProgress = QStringLiteral("^Tarnwick 2$");
inline const QString kQuestion = QStringLiteral("^Processing Error$");
inline const QString kErrorLog = QStringLiteral("^Error Log$");
inline const QString kChooseImages = QStringLiteral("^Choose images");
inline const QString kPreferences = QStringLiteral("^General$");

// Places in the windows, in their own coordinates.
constexpr int kContinue[] = { 552, 390 }; // setup assistant
constexpr int kSupportLink[] = { 230, 282 }; // setup assistant: the link to the support page
constexpr int kRemember[] = { 110, 128 }; // name question
constexpr int kSkip[] = { 227, 160 };
constexpr int kReplace[] = { 431, 160 };
constexpr int kReadErrorSkip[] = { 440, 131 }; // question on a file that cannot be read
// Where a control's focus ring shows: the control and a little room around it.
inline const QRect kRememberArea(92, 114, 189, 28);
inline const QRect kSkipArea(183, 146, 88, 28);

// Places in the main window's content, which lies below the menu bar (whose height is the font's): each is given to
// ProgramEndToEnd::InMain for the window's own coordinates.
namespace MainContent {
inline const QSize kSize(650, 600); // at its design size
inline const QPoint kStartProcessing(573, 575);
inline const QRect kStartProcessingArea(516, 550, 114, 57); // and its focus ring
inline const QRect kBusyWheel(167, 573, 16, 16); // turns while files are being added
} // namespace MainContent

// Every entry of the folder, hidden ones included.
QStringList entries(const QString& folder);
bool wholePhoto(const QString& path, QSize size = { 320, 240 });
void expectWholePhotos(const QString& folder, const QStringList& names, QSize size = { 320, 240 });
ino_t inode(const QString& path);
// Whether no process holds the lock file at `path` (a missing file is free).
bool lockIsFree(const QString& path);
// The arguments of `unshare` that run the program in a user and mount namespace of its own, with a tmpfs mounted on
// `folder` (mount's `options`: "size=64k", "ro,size=64k") that only it sees.
QStringList onATmpfs(
    const QString& folder, const QString& options, const QString& program, const QStringList& arguments);
// Whether this machine lets a user mount a tmpfs in a namespace of its own (containers often refuse it).
bool tmpfsAllowed(const QString& folder);

class ProgramEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop; }
    static void TearDownTestSuite()
    {
        delete s_desktop;
        s_desktop = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_desktop->Ready()) << "no virtual display with a window manager";
        // Looked up once a process: every case of the executable runs on the same machine.
        static const QString family = SansSerifFamily(kSessionFont);
        ASSERT_EQ(family, kSessionFont.family) << "the session's font is not installed (fonts-noto-core, "
                                                  "scripts/install-deps.sh): sans-serif is "
                                               << family.toStdString();
        for (const char* sub : { "home", "config", "state", "data", "cache", "runtime", "prefs", "photos" })
            QDir().mkpath(m_account.file(QString::fromLatin1(sub)));
        QFile::setPermissions(m_account.file(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        // A case of a table is named with a slash before its row.
        if (HasFailure())
            s_desktop->SaveScreen(QDir::currentPath() + QStringLiteral("/e2e-")
                + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                      .replace(QLatin1Char('/'), QLatin1Char('-'))
                + QStringLiteral(".png"));
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            if (!m_program.waitForFinished(TestSupport::kHangGuardMs))
                ADD_FAILURE() << "the program, killed, does not end";
        }
    }

    Desktop& desk() { return *s_desktop; }

    // Where a place of the main window's content lies in the window, in its pixels at the program's `scale`: the
    // content lies below the menu bar, whose height is the desktop font's, at the window's bottom (a window lower
    // than the design gives its preview's height up first).
    QRect InMain(const QString& main, const QRect& content, double scale = 1)
    {
        const double top = desk().Size(main).height() - MainContent::kSize.height() * scale;
        return QRectF(QPointF(content.left() * scale, content.top() * scale + top), QSizeF(content.size()) * scale)
            .toAlignedRect();
    }
    QPoint InMain(const QString& main, QPoint content, double scale = 1)
    {
        return InMain(main, QRect(content, QSize(1, 1)), scale).topLeft();
    }
    // One of the program's pictures (Resources/Pictures), as it draws it at `scale` 1 or 2.
    static QImage Picture(const QString& name, int scale = 1)
    {
        return QImage(QFileInfo(QStringLiteral(TARNWICK_PROGRAM))
                          .dir()
                          .filePath(QStringLiteral("Resources/Pictures/") + name
                              + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"))));
    }
    QString Photos() const { return m_account.file(QStringLiteral("photos")); }
    QString PrefsFile() const { return m_account.file(QStringLiteral("prefs/com.velbrooksw.Tarnwick.plist")); }

    // A photo whose every pixel differs from its neighbours: slow to decode and encode, as real photos are.
    QString MakeDetailedPhoto(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = qRgb((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255);
        }
        const QString path = Photos() + QLatin1Char('/') + name;
        image.save(path, "JPEG", 90);
        return path;
    }

    // The preferences of a first start, holding a stored preset of the given keys and values (plist XML).
    void StorePreset(const QByteArray& keys)
    {
        const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<plist version=\"1.0\"><dict><key>DefaultPreset</key><dict>";
        QFile prefs(PrefsFile());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(start + keys + "</dict></dict></plist>\n");
    }

    // The variables that preload `library` into a program.
    static QMap<QString, QString> Preloading(const QString& library)
    {
        return { { QStringLiteral("LD_PRELOAD"), library },
            // A sanitizer's runtime then comes after the library, which it would refuse.
            { QStringLiteral("ASAN_OPTIONS"),
                qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0") } };
    }

    // The program's files under `folder` on a disk whose `calls` (fsync, fdatasync, close, rename, pread, separated
    // by commas) fail with an input/output error, on files of at least `fromBytes` bytes, as on a network file system
    // or a failing drive: a library preloaded into the program stands in the system's place for them. False when this
    // machine will not preload it, which a case then skips on.
    bool OnAFailingDisk(const QString& folder, const QString& calls, qint64 fromBytes = 0)
    {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        QMap<QString, QString> failing = Preloading(QStringLiteral(TARNWICK_FAILING_DISK));
        failing.insert(QStringLiteral("TARNWICK_FAILING_FOLDER"), canonical);
        failing.insert(QStringLiteral("TARNWICK_FAILING_CALLS"), calls);
        failing.insert(QStringLiteral("TARNWICK_FAILING_FROM_BYTES"), QString::number(fromBytes));
        // The probe: `sync FILE` flushes the file, which must fail.
        const QString probe = canonical + QStringLiteral("/probe");
        QFile(probe).open(QIODevice::WriteOnly);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto variable = failing.cbegin(); variable != failing.cend(); ++variable)
            env.insert(variable.key(), variable.value());
        env.insert(QStringLiteral("TARNWICK_FAILING_CALLS"), QStringLiteral("fsync"));
        env.insert(QStringLiteral("TARNWICK_FAILING_FROM_BYTES"), QStringLiteral("0"));
        QProcess sync;
        sync.setProcessEnvironment(env);
        sync.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        sync.setStandardErrorFile(QProcess::nullDevice());
        sync.start(QStringLiteral("sync"), { probe });
        const bool failed = sync.waitForFinished(TestSupport::kHangGuardMs) && sync.exitStatus() == QProcess::NormalExit
            && sync.exitCode() != 0;
        QFile::remove(probe);
        if (failed)
            ProgramEnvironment.insert(failing);
        return failed;
    }

    // The program's files under `folder` on a slow disk (a network share, a failing drive that retries): while a file
    // stands at `gate`, each file the program closes there takes kSlowWriteMs, and a file stands at `delaying` while
    // one does. False when this machine will not preload the library, which a case then skips on.
    static constexpr int kSlowWriteMs = 7000; // past the 5 s a window waits for its stopped worker
    struct SlowDisk
    {
        QString gate;
        QString delaying;
    };
    bool OnASlowDisk(const QString& folder, SlowDisk& disk)
    {
        disk = { m_account.file(QStringLiteral("disk-is-slow")), m_account.file(QStringLiteral("disk-is-writing")) };
        if (!OnAFailingDisk(folder, QStringLiteral("close")))
            return false;
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_FAILING_DELAY_MS"), QString::number(kSlowWriteMs));
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_FAILING_DELAYING"), disk.delaying);
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_FAILING_WHILE"), disk.gate);
        return QFile(disk.gate).open(QIODevice::WriteOnly);
    }
    // Quits by `quit` while a write to the slow disk waits: the program's lock stays held for as long as a write may
    // still go on, and once the program has ended, `out` holds only whole photos under their own names. A launch that
    // comes meanwhile waits for the program to end and starts in its place.
    void ExpectTheLockHeldUntilTheWriteHasEnded(
        const SlowDisk& disk, const QString& out, const std::function<void()>& quit)
    {
        ASSERT_TRUE(Desktop::WaitFor([&] { return QFile::exists(disk.delaying); })) << "no write waits on the disk";
        QFile::remove(disk.gate); // the writes from here on are quick
        quit();
        QProcess next;
        next.setProcessEnvironment(m_program.processEnvironment());
        next.setProcessChannelMode(QProcess::ForwardedChannels);
        next.start(Program, { Photos() + QStringLiteral("/photo-1.jpg") });
        ASSERT_TRUE(next.waitForStarted());
        const QString lock = m_account.file(QStringLiteral("runtime/Tarnwick 2.lock"));
        bool freeWhileWriting = false;
        QDeadlineTimer guard(TestSupport::kHangGuardMs);
        while (m_program.state() != QProcess::NotRunning && !guard.hasExpired()) {
            freeWhileWriting = freeWhileWriting || (QFile::exists(disk.delaying) && lockIsFree(lock));
            m_program.waitForFinished(20);
        }
        ASSERT_EQ(m_program.state(), QProcess::NotRunning) << "the program does not quit";
        EXPECT_FALSE(freeWhileWriting) << "the lock was free while the program still wrote to the destination";
        EXPECT_FALSE(next.waitForFinished(0)) << "the launch during the end did not wait for it";
        EXPECT_TRUE(Desktop::WaitFor([&] { return next.state() != QProcess::Running || !lockIsFree(lock); }));
        EXPECT_FALSE(lockIsFree(lock)) << "the launch during the end does not start in the program's place";
        next.kill();
        next.waitForFinished();
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
        const QStringList written = entries(out);
        const QRegularExpression output(QStringLiteral("^photo-\\d\\.jpg$"));
        for (const QString& name : written)
            EXPECT_TRUE(output.match(name).hasMatch()) << "left in the destination: " << name.toStdString();
        expectWholePhotos(out, written);
    }

    QString MakePhoto(const QString& name, QColor colour, QSize size = { 320, 240 })
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Photos() + QLatin1Char('/') + name;
        image.save(path, "JPEG", 90);
        return path;
    }

    void Start(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), desk().Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("FONTCONFIG_FILE"), kSessionFont.config);
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (!ProgramScaleFactor.isEmpty())
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), ProgramScaleFactor);
        env.insert(QStringLiteral("HOME"), m_account.file(QStringLiteral("home")));
        for (const auto& [variable, sub] :
            { std::pair { "XDG_CONFIG_HOME", "config" }, { "XDG_STATE_HOME", "state" }, { "XDG_DATA_HOME", "data" },
                { "XDG_CACHE_HOME", "cache" }, { "XDG_RUNTIME_DIR", "runtime" }, { "TARNWICK_PREFS_DIR", "prefs" } })
            env.insert(QString::fromLatin1(variable), m_account.file(QString::fromLatin1(sub)));
        if (!ProgramSearchPath.isEmpty())
            env.insert(QStringLiteral("PATH"), ProgramSearchPath);
        for (auto variable = ProgramEnvironment.cbegin(); variable != ProgramEnvironment.cend(); ++variable) {
            if (variable.value().isNull())
                env.remove(variable.key());
            else
                env.insert(variable.key(), variable.value());
        }
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_account.file(QStringLiteral("home")));
        if (ProgramErrorFile.isEmpty()) {
            m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        } else {
            m_program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            m_program.setStandardErrorFile(ProgramErrorFile);
        }
        if (ProgramCores.isEmpty())
            m_program.start(Program, arguments);
        else // taskset runs the program in its own process
            m_program.start(
                QStringLiteral("taskset"), QStringList { QStringLiteral("-c"), ProgramCores, Program } + arguments);
        ASSERT_TRUE(m_program.waitForStarted());
    }

    // The first start: the setup assistant, finished page by page with its Continue button, then the main window.
    QString StartFirstTime(const QStringList& arguments)
    {
        Start(arguments);
        const QString setup = desk().WaitWindow(kSetup);
        EXPECT_FALSE(setup.isEmpty()) << "no setup assistant";
        return FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); });
    }

    // The same with Return on each page, the pointer off every window: the whole job by the keyboard alone.
    QString StartByKeyboard(const QStringList& photos)
    {
        desk().ParkPointer();
        Start(photos);
        const QString setup = desk().WaitWindow(kSetup);
        EXPECT_FALSE(setup.isEmpty()) << "no setup assistant";
        return FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    }

    // The first start with one photo, "first.jpg", processed into a new folder; then processed again, up to the name
    // question about its output, which waits.
    struct AskedAgain
    {
        QString main;
        QString out;
        ino_t output = 0; // the first run's output
    };
    void ProcessTwiceToTheQuestion(AskedAgain& run)
    {
        run.main = StartFirstTime({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
        ASSERT_FALSE(run.main.isEmpty());
        run.out = m_account.file(QStringLiteral("out"));
        QDir().mkpath(run.out);
        ASSERT_NO_FATAL_FAILURE(Process(run.main, run.out));
        ASSERT_TRUE(Desktop::WaitFor([&] { return QFile::exists(run.out + QStringLiteral("/first.jpg")); }));
        ASSERT_TRUE(desk().WaitNoWindow(kProgress));
        run.output = inode(run.out + QStringLiteral("/first.jpg"));
        ASSERT_NO_FATAL_FAILURE(Process(run.main, run.out));
        ASSERT_FALSE(desk().WaitWindow(kQuestion).isEmpty()) << "no name question";
    }

    // Goes on through the assistant's pages until it closes; the main window follows. An assistant with more pages
    // than it has goes round in a circle: the case fails there.
    QString FinishSetup(const QString& setup, const std::function<bool()>& goOn)
    {
        constexpr int kMostPages = 20;
        for (int page = 0; !setup.isEmpty() && desk().IsVisible(setup); ++page) {
            if (page == kMostPages) {
                ADD_FAILURE() << "the assistant is still open after " << kMostPages << " pages";
                break;
            }
            if (!goOn()) {
                ADD_FAILURE() << "the assistant's Continue does nothing";
                break;
            }
        }
        const QString main = desk().WaitWindow(kMain);
        EXPECT_FALSE(main.isEmpty()) << "no main window";
        return main;
    }

    // Start Processing, and the folder typed into the real folder chooser.
    void Process(const QString& main, const QString& destination)
    {
        ASSERT_NO_FATAL_FAILURE(ClickStartProcessing(main));
        ASSERT_NO_FATAL_FAILURE(TypeIntoPanel(kDestination, destination));
    }

    // One click on Start Processing, which must show the folder chooser.
    void ClickStartProcessing(const QString& main)
    {
        const QPoint at = InMain(main, MainContent::kStartProcessing);
        desk().Click(main, at.x(), at.y());
        ASSERT_FALSE(desk().WaitWindow(kDestination).isEmpty()) << "Start Processing shows no folder chooser";
    }

    // The same with the keyboard alone: Tab to Start Processing, Space to press it.
    void ProcessByKeyboard(const QString& main, const QString& destination)
    {
        ASSERT_TRUE(desk().FocusInto(main, InMain(main, MainContent::kStartProcessingArea)))
            << "Tab never reaches Start Processing";
        desk().Key(QStringLiteral("space"));
        ASSERT_FALSE(desk().WaitWindow(kDestination).isEmpty()) << "Space on Start Processing shows no folder chooser";
        ASSERT_NO_FATAL_FAILURE(TypeIntoPanel(kDestination, destination));
    }

    // A path typed into a file panel's name field, and one Return, which must close the panel. The path is typed in
    // quotes, the panel's own way of naming files: a name in quotes is offered no completion, whose list would take
    // the Return (and only sometimes, as its list shows once the panel has read the folder).
    void TypeIntoPanel(const QString& title, const QString& path)
    {
        const QString panel = desk().WaitWindow(title);
        ASSERT_FALSE(panel.isEmpty()) << "no panel " << title.toStdString();
        desk().Activate(panel);
        desk().Type(QLatin1Char('"') + path + QLatin1Char('"'));
        desk().Key(QStringLiteral("Return"));
        ASSERT_TRUE(desk().WaitNoWindow(title)) << "Return does not close the panel " << title.toStdString();
    }

    // A run long enough to be under way when a person acts on it: many large photos given on the command line, all
    // listed, Start Processing into out/, the progress sheet up.
    // A run of photos with detail in them on one core, so that it still goes on for seconds after it starts, however
    // fast the machine is.
    struct LongRun
    {
        static constexpr int kCount = 120;
        QSize size { 1600, 1200 };
        QStringList names;
        QString main;
        QString out;
        QString sheet;
    };
    // The run's photos, the program to be started on one core.
    QStringList MakeLongRunPhotos(LongRun& run)
    {
        QStringList photos;
        const QString detailed = MakeDetailedPhoto(QStringLiteral("detailed.jpg"), run.size);
        for (int index = 0; index < LongRun::kCount; ++index) {
            const QString name = QStringLiteral("photo-%1.jpg").arg(index, 3, 10, QLatin1Char('0'));
            photos << Photos() + QLatin1Char('/') + name;
            QFile::copy(detailed, photos.back());
            run.names << name;
        }
        QFile::remove(detailed);
        ProgramCores = QStringLiteral("0");
        run.out = m_account.file(QStringLiteral("out"));
        QDir().mkpath(run.out);
        return photos;
    }
    void StartLongRun(LongRun& run)
    {
        run.main = StartFirstTime(MakeLongRunPhotos(run));
        ASSERT_FALSE(run.main.isEmpty());
        ASSERT_TRUE(desk().WaitStill(run.main, InMain(run.main, MainContent::kBusyWheel)))
            << "the photos are never all added";
        ASSERT_NO_FATAL_FAILURE(Process(run.main, run.out));
        run.sheet = desk().WaitWindow(kProgress);
        ASSERT_FALSE(run.sheet.isEmpty()) << "no progress sheet";
    }

    // A long run under way, then `quit` given the main window and the progress sheet: the program must end, having
    // stopped the run, with only whole photos under their own names in the destination.
    void QuitDuringARun(const std::function<void(const QString& main, const QString& sheet)>& quit)
    {
        LongRun run;
        ASSERT_NO_FATAL_FAILURE(StartLongRun(run));
        ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(run.out).isEmpty(); })) << "the run writes nothing";

        ASSERT_NO_FATAL_FAILURE(quit(run.main, run.sheet));
        ExpectStoppedAndQuit(run);
    }
    // The program ends, having stopped the long run, with only whole photos under their own names in the destination.
    void ExpectStoppedAndQuit(const LongRun& run)
    {
        const bool ended = m_program.waitForFinished(TestSupport::kHangGuardMs);
        const QStringList written = entries(run.out);
        ASSERT_TRUE(ended) << "the program does not quit; the destination holds " << written.size();
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
        EXPECT_LT(written.size(), LongRun::kCount) << "the run was not stopped";
        const QRegularExpression output(QStringLiteral("^photo-\\d{3}\\.jpg$"));
        for (const QString& name : written)
            EXPECT_TRUE(output.match(name).hasMatch()) << "left in the destination: " << name.toStdString();
        expectWholePhotos(run.out, written, run.size);
    }

    // One photo through Choose Images..., its path typed, and the intake done with it.
    void AddByPanel(const QString& main, const QString& photo)
    {
        desk().Activate(main);
        desk().Key(QStringLiteral("ctrl+o"));
        ASSERT_FALSE(desk().WaitWindow(kChooseImages).isEmpty()) << "Choose Images... shows no panel";
        ASSERT_NO_FATAL_FAILURE(TypeIntoPanel(kChooseImages, photo));
        ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";
    }

    void Quit(const QString& main)
    {
        desk().Activate(main);
        desk().Key(QStringLiteral("ctrl+q"));
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "the program does not quit";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
    }

    TestSupport::TempDir m_account;
    // The program started: the one built, or a copy of it with resources of the test's own.
    QString Program = QStringLiteral(TARNWICK_PROGRAM);
    // The program's PATH when not empty: a machine without a browser or other helper.
    QString ProgramSearchPath;
    // Where the program's standard error goes when not empty (what it writes to the system log), else to the test's.
    QString ProgramErrorFile;
    // The cores the program may run on (taskset's list) when not empty: a run that takes a while on any machine.
    QString ProgramCores;
    QProcess m_program;
    static inline Desktop* s_desktop = nullptr;
    // The program's QT_SCALE_FACTOR when not empty: a screen of double density.
    QString ProgramScaleFactor;
    // Variables of the program's environment in place of the account's (XDG_RUNTIME_DIR ...); a null value unsets one.
    QMap<QString, QString> ProgramEnvironment;
};

} // namespace E2E
