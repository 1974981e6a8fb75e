// A person's originals, quitting during a run or by a signal, and the run windows under a window manager that
// offers every window its minimise and maximise buttons.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

#include <QCryptographicHash>

#include <csignal>
#include <utility>

using namespace E2E;

namespace {

const QString kPresetName = QStringLiteral("^Enter a Preset Name$");

struct Original
{
    ino_t inode = 0;
    std::string digest; // SHA-256, in hexadecimal
};

Original originalOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return { inode(path), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString() };
}

class RunWindows : public ProgramEndToEnd
{
protected:
    // Start Processing, and Return in the folder chooser: the folder it opened in is the destination.
    void ProcessWhereTheChooserOpens(const QString& main)
    {
        ASSERT_NO_FATAL_FAILURE(ClickStartProcessing(main));
        const QString chooser = desk().WaitWindow(kDestination);
        ASSERT_FALSE(chooser.isEmpty()) << "no folder chooser";
        desk().Activate(chooser);
        desk().Key(QStringLiteral("Return"));
        ASSERT_TRUE(desk().WaitNoWindow(kDestination)) << "Return does not close the folder chooser";
    }

    // One Return on each name question, each once that question has gone, until `done` holds with no question or
    // sheet on screen. No run here asks as many questions as kMostQuestions: one that does asks again and again.
    bool AnswerByReturnUntil(const std::function<bool()>& done)
    {
        constexpr int kMostQuestions = 50;
        QString question;
        const auto next = [&] {
            question = desk().Window(kQuestion);
            return !question.isEmpty() || (done() && !desk().HasWindow(kProgress));
        };
        for (int asked = 0; Desktop::WaitFor(next); ++asked) {
            if (asked == kMostQuestions) {
                ADD_FAILURE() << "the run is still asking after " << kMostQuestions << " questions";
                return false;
            }
            if (question.isEmpty())
                return true;
            desk().Activate(question);
            desk().Key(QStringLiteral("Return"));
            if (!Desktop::WaitFor([&] { return !desk().IsVisible(question); }))
                return false;
        }
        return false;
    }

    // Opens the Presets menu with the keyboard: the File menu, then along the menu bar.
    void OpenPresetsMenu(const QString& main)
    {
        desk().Activate(main);
        for (const char* key : { "alt+f", "Right", "Right", "Right" })
            ASSERT_TRUE(KeyInMenu(QString::fromLatin1(key))) << key;
    }

    // A key for an open menu, which holds the keyboard: the window is not activated first (that would close the
    // menu), and the key counts once the screen, settled after the key before, has changed. The whole screen: a
    // menu is a window of its own.
    bool KeyInMenu(const QString& key)
    {
        const QString screen = QStringLiteral("root");
        QImage before = desk().Shot(screen);
        if (!Desktop::WaitFor([&] {
                const QImage now = desk().Shot(screen);
                return std::exchange(before, now) == now;
            })) {
            ADD_FAILURE() << "the screen never settles before " << key.toStdString();
            return false;
        }
        desk().Key(key);
        return Desktop::WaitFor([&] { return desk().Shot(screen) != before; });
    }

    // The preset name dialog's name typed over and confirmed.
    void NamePreset(const QString& name)
    {
        const QString dialog = desk().WaitWindow(kPresetName);
        ASSERT_FALSE(dialog.isEmpty()) << "no preset name dialog";
        desk().Activate(dialog);
        desk().Key(QStringLiteral("ctrl+a"));
        desk().Type(name);
        desk().Key(QStringLiteral("Return"));
        ASSERT_TRUE(desk().WaitNoWindow(kPresetName));
    }

    QByteArray Prefs() const
    {
        QFile prefs(PrefsFile());
        return prefs.open(QIODevice::ReadOnly) ? prefs.readAll() : QByteArray();
    }
};

} // namespace

// A photo given on the command line from its own folder, Start Processing, Return in the chooser, Return on the
// question: the chooser opens away from the photo (in the program's own folder in Pictures at first, not the folder
// the program was started in), and a question about a source of the run defaults to New Name.
TEST_F(RunWindows, ThreePressesOfReturnLeaveTheOriginalsWhole)
{
    // The program starts in the home folder: the photo lies there.
    const QString home = m_account.file(QStringLiteral("home"));
    const QString photo = home + QStringLiteral("/first.jpg");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(photo, "JPEG", 90));
    const Original original = originalOf(photo);
    const QString pictures = home + QStringLiteral("/Pictures");
    QDir().mkpath(pictures);
    const QString main = StartFirstTime({ photo });
    ASSERT_FALSE(main.isEmpty());

    ASSERT_NO_FATAL_FAILURE(ProcessWhereTheChooserOpens(main));
    const QString inPictures = pictures + QStringLiteral("/Tarnwick/first.jpg");
    ASSERT_TRUE(AnswerByReturnUntil([&] { return QFile::exists(inPictures) || inode(photo) != original.inode; }));
    EXPECT_EQ(inode(photo), original.inode) << "the original was replaced";
    EXPECT_EQ(originalOf(photo).digest, original.digest);
    EXPECT_TRUE(wholePhoto(inPictures)) << "the chooser did not open in the program's folder in Pictures";

    // The person chooses the photo's own folder: Return on the question keeps the original and writes beside it.
    ASSERT_NO_FATAL_FAILURE(Process(main, home));
    const QString beside = home + QStringLiteral("/first.1.jpg");
    ASSERT_TRUE(AnswerByReturnUntil([&] { return QFile::exists(beside) || inode(photo) != original.inode; }));
    EXPECT_TRUE(wholePhoto(beside));
    EXPECT_EQ(inode(photo), original.inode) << "Return on the question replaced the original";

    // The chooser now opens in that last destination, remembered; the question there defaults to New Name again.
    ASSERT_NO_FATAL_FAILURE(ProcessWhereTheChooserOpens(main));
    const QString again = home + QStringLiteral("/first.2.jpg");
    ASSERT_TRUE(AnswerByReturnUntil([&] { return QFile::exists(again) || inode(photo) != original.inode; }));
    EXPECT_TRUE(wholePhoto(again)) << "the chooser did not open in the last destination";
    EXPECT_EQ(inode(photo), original.inode);
    EXPECT_EQ(originalOf(photo).digest, original.digest);
    Quit(main);
}

// Two photos of one name from two folders, as two days of one camera give: Return on the question about the name
// the run has just written keeps that output and writes the second beside it.
TEST_F(RunWindows, ReturnNeverReplacesAnOutputOfTheSameRun)
{
    QStringList photos;
    for (const char* day : { "day1", "day2" }) {
        const QString folder = Photos() + QLatin1Char('/') + QLatin1String(day);
        QDir().mkpath(folder);
        const QString photo = folder + QStringLiteral("/harbour.jpg");
        QImage picture(day == QLatin1String("day1") ? QSize(320, 240) : QSize(200, 150), QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(photo, "JPEG", 90));
        photos << photo;
    }
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(AnswerByReturnUntil([&] { return !entries(out).isEmpty(); }));
    EXPECT_EQ(entries(out), (QStringList { QStringLiteral("harbour.1.jpg"), QStringLiteral("harbour.jpg") }));
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/harbour.jpg")));
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/harbour.1.jpg"), QSize(200, 150)));
    Quit(main);
}

// A preset renamed (a change only the quit sequence writes), then SIGTERM: the program quits as through Quit, and
// the next start finds the new name.
TEST_F(RunWindows, APresetRenamedBeforeSigtermKeepsItsNewName)
{
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    ASSERT_NO_FATAL_FAILURE(OpenPresetsMenu(main));
    desk().Key(QStringLiteral("Return")); // Create New Preset...
    ASSERT_NO_FATAL_FAILURE(NamePreset(QStringLiteral("Holiday")));
    ASSERT_TRUE(Desktop::WaitFor([&] { return Prefs().contains("Holiday"); })) << "a new preset is not written";

    // Up from Create New Preset... wraps round to the last preset, the new one; its own menu: Load, Duplicate, Rename.
    ASSERT_NO_FATAL_FAILURE(OpenPresetsMenu(main));
    for (const char* key : { "Up", "Right", "Down", "Down" })
        ASSERT_TRUE(KeyInMenu(QString::fromLatin1(key))) << key;
    desk().Key(QStringLiteral("Return"));
    ASSERT_NO_FATAL_FAILURE(NamePreset(QStringLiteral("Winter")));

    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "SIGTERM does not end the program";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << "SIGTERM killed the program";
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_TRUE(Prefs().contains("Winter"));
    EXPECT_FALSE(Prefs().contains("Holiday"));

    Start({});
    const QString again = desk().WaitWindow(kMain);
    ASSERT_FALSE(again.isEmpty());
    Quit(again);
    EXPECT_TRUE(Prefs().contains("Winter")) << "the renamed preset did not load";
}

// A run cut short by quitting, whichever way the quit comes: the program ends with 0 and the destination holds only
// whole outputs, no partial or hidden file.
TEST_F(RunWindows, CtrlQInTheProgressSheetStopsTheRunAndQuits)
{
    QuitDuringARun([&](const QString&, const QString& sheet) {
        desk().Activate(sheet);
        desk().Key(QStringLiteral("ctrl+q"));
    });
}

TEST_F(RunWindows, SighupDuringARunStopsTheRunAndQuits)
{
    QuitDuringARun([&](const QString&, const QString&) { ::kill(pid_t(m_program.processId()), SIGHUP); });
}

TEST_F(RunWindows, ClosingTheMainWindowDuringARunStopsTheRunAndQuits)
{
    QuitDuringARun([&](const QString& main, const QString&) { desk().Close(main); });
}

// A run onto a slow disk (a network share), quit while a write there waits longer than the progress sheet waits for
// its run to stop: the program holds its lock until the write has ended, so that a launch meanwhile hands its files
// over instead of starting beside it, and leaves no staged file behind.
TEST_F(RunWindows, CtrlQDuringASlowWriteHoldsTheLockUntilTheWriteHasEnded)
{
    const QString out = m_account.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    SlowDisk disk;
    if (!OnASlowDisk(out, disk))
        GTEST_SKIP() << "this machine does not preload the failing-disk library into the program";
    const QString main = StartFirstTime({ MakePhoto(QStringLiteral("photo-1.jpg"), Qt::darkRed),
        MakePhoto(QStringLiteral("photo-2.jpg"), Qt::darkCyan) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString sheet = desk().WaitWindow(kProgress);
    ASSERT_FALSE(sheet.isEmpty()) << "no progress sheet";
    ExpectTheLockHeldUntilTheWriteHasEnded(disk, out, [&] {
        desk().Activate(sheet);
        desk().Key(QStringLiteral("ctrl+q"));
    });
}

// The name question minimised with the window manager's button takes its sheet and main window with it, comes back
// with them, and comes forward when the window behind is clicked; maximise leaves the run windows and the preset
// name dialog as they are, and that dialog's close cancels it.
TEST_F(RunWindows, TheQuestionAndItsSheetStayWithTheirWindow)
{
    AskedAgain run;
    ASSERT_NO_FATAL_FAILURE(ProcessTwiceToTheQuestion(run));
    const QString& main = run.main;
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    const QString sheet = desk().WaitWindow(kProgress);
    ASSERT_FALSE(sheet.isEmpty()) << "no progress sheet under the question";

    desk().Minimise(question);
    EXPECT_TRUE(Desktop::WaitFor([&] {
        return !desk().IsVisible(question) && !desk().IsVisible(sheet) && !desk().IsVisible(main);
    })) << "the question was minimised alone";
    WindowManagerView view(desk().Display());
    desk().Activate(main);
    EXPECT_TRUE(Desktop::WaitFor([&] {
        return desk().IsVisible(question) && desk().IsVisible(sheet) && desk().IsVisible(main)
            && view.ActiveWindow() == question;
    })) << "the question did not come back with its window, in front";

    // A person looks before clicking: a click while the window manager and the toolkit still settle the restored
    // windows' focus (within half a second) can leave no window active at all.
    const QPoint behind(300, 300);
    ASSERT_TRUE(desk().WaitStill(main, QRect(behind - QPoint(50, 50), QSize(100, 100))));
    desk().ClickBehind(main, behind.x(), behind.y());
    EXPECT_TRUE(Desktop::WaitFor([&] { return view.ActiveWindow() == question; }))
        << "a click on the window behind takes the focus from its question";

    const QSize questionSize = view.Size(question);
    const QSize sheetSize = view.Size(sheet);
    view.Maximise(question);
    view.Maximise(sheet);
    // Skip, remembered: the clicks land only once the manager has dealt with the requests sent before them.
    ASSERT_TRUE(desk().ClickChanging(question, kRemember[0], kRemember[1]));
    EXPECT_EQ(view.Size(question), questionSize);
    EXPECT_EQ(view.Size(sheet), sheetSize);
    desk().Click(question, kSkip[0], kSkip[1]);
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion)) << "Skip does not answer the question";
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(inode(run.out + QStringLiteral("/first.jpg")), run.output);

    // The preset name dialog: maximised it keeps its size; its close is Cancel.
    ASSERT_NO_FATAL_FAILURE(OpenPresetsMenu(main));
    desk().Key(QStringLiteral("Return")); // Create New Preset...
    const QString dialog = desk().WaitWindow(kPresetName);
    ASSERT_FALSE(dialog.isEmpty()) << "no preset name dialog";
    const QSize dialogSize = view.Size(dialog);
    view.Maximise(dialog);
    desk().Activate(dialog);
    desk().Key(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(desk().KeyChanging(dialog, QStringLiteral("N")));
    EXPECT_EQ(view.Size(dialog), dialogSize);
    desk().Close(dialog);
    ASSERT_TRUE(desk().WaitNoWindow(kPresetName)) << "the close does not close the preset name dialog";
    Quit(main);
    EXPECT_FALSE(Prefs().contains("<string>N</string>")) << "the close created a preset";
}
