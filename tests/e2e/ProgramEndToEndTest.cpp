// The built program, started as a person starts it and driven only from outside: the command line, clicks and keys
// on a virtual display. Each test has a fresh account (home, XDG folders, preference folder) of its own.
#include "Desktop.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Titles of the windows, as regular expressions. The progress sheet has no title of its own: the desktop names it
// after the program.
const QString kSetup = QStringLiteral("^Tarnwick 2 Setup$");
const QString kMain = QStringLiteral("^Tarnwick$");
const QString kDestination = QStringLiteral("^Choose a Destination$");
const QString kProgress = QStringLiteral("^Tarnwick 2$");
const QString kQuestion = QStringLiteral("^Processing Error$");
const QString kErrorLog = QStringLiteral("^Error Log$");
const QString kChooseImages = QStringLiteral("^Choose images");
const QString kPreferences = QStringLiteral("^General$");

// Places in the windows, in their own coordinates.
constexpr int kContinue[] = { 552, 390 }; // setup assistant
constexpr int kStartProcessing[] = { 573, 594 }; // main window, below its menu bar
constexpr int kRemember[] = { 110, 128 }; // name question
constexpr int kSkip[] = { 227, 160 };
constexpr int kReplace[] = { 431, 160 };
constexpr int kReadErrorSkip[] = { 440, 131 }; // question on a file that cannot be read
// Where a control's focus ring shows: the control and a little room around it.
const QRect kStartProcessingArea(516, 569, 114, 57);
const QRect kRememberArea(92, 114, 189, 28);
const QRect kSkipArea(183, 146, 88, 28);
const QRect kBusyWheel(167, 592, 16, 16); // main window: turns while files are being added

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
        for (const char* sub : { "home", "config", "state", "data", "cache", "runtime", "prefs", "photos" })
            QDir().mkpath(m_account.file(QString::fromLatin1(sub)));
        QFile::setPermissions(m_account.file(QStringLiteral("runtime")), QFileDevice::ReadOwner
                | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        if (HasFailure())
            s_desktop->SaveScreen(QDir::currentPath() + QStringLiteral("/e2e-") + QString::fromUtf8(
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".png"));
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    Desktop& desk() { return *s_desktop; }
    QString Photos() const { return m_account.file(QStringLiteral("photos")); }
    QString PrefsFile() const { return m_account.file(QStringLiteral("prefs/com.velbrooksw.Tarnwick.plist")); }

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
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.insert(QStringLiteral("HOME"), m_account.file(QStringLiteral("home")));
        for (const auto& [variable, sub] : { std::pair { "XDG_CONFIG_HOME", "config" }, { "XDG_STATE_HOME", "state" },
                 { "XDG_DATA_HOME", "data" }, { "XDG_CACHE_HOME", "cache" }, { "XDG_RUNTIME_DIR", "runtime" },
                 { "TARNWICK_PREFS_DIR", "prefs" } })
            env.insert(QString::fromLatin1(variable), m_account.file(QString::fromLatin1(sub)));
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_account.file(QStringLiteral("home")));
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(TARNWICK_PROGRAM), arguments);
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

    // Goes on through the assistant's pages until it closes; the main window follows.
    QString FinishSetup(const QString& setup, const std::function<bool()>& goOn)
    {
        while (!setup.isEmpty() && desk().IsVisible(setup))
            if (!goOn()) {
                ADD_FAILURE() << "the assistant's Continue does nothing";
                break;
            }
        const QString main = desk().WaitWindow(kMain);
        EXPECT_FALSE(main.isEmpty()) << "no main window";
        return main;
    }

    // Start Processing, and the folder typed into the real folder chooser.
    void Process(const QString& main, const QString& destination)
    {
        ASSERT_TRUE(desk().ClickUntil(main, kStartProcessing[0], kStartProcessing[1],
            [&] { return desk().HasWindow(kDestination); }))
            << "Start Processing shows no folder chooser";
        ChooseDestination(destination);
    }

    // The same with the keyboard alone: Tab to Start Processing, Space to press it.
    void ProcessByKeyboard(const QString& main, const QString& destination)
    {
        ASSERT_TRUE(desk().FocusInto(main, kStartProcessingArea)) << "Tab never reaches Start Processing";
        // The ring drawn shows the window takes keys: one Space, since a second could land in the chooser.
        desk().Key(QStringLiteral("space"));
        ASSERT_FALSE(desk().WaitWindow(kDestination).isEmpty()) << "Space on Start Processing shows no folder chooser";
        ChooseDestination(destination);
    }

    void ChooseDestination(const QString& destination)
    {
        const QString chooser = desk().WaitWindow(kDestination);
        desk().Activate(chooser);
        // The closing slash leaves the completion list empty, so Return chooses the folder.
        desk().Type(destination + QLatin1Char('/'));
        ASSERT_TRUE(desk().KeyUntil(QStringLiteral("Return"), [&] { return !desk().HasWindow(kDestination); }));
    }

    void Quit(const QString& main)
    {
        desk().Activate(main);
        desk().Key(QStringLiteral("ctrl+q"));
        ASSERT_TRUE(m_program.waitForFinished(120000)) << "the program does not quit";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
    }

    TestSupport::TempDir m_account;
    QProcess m_program;
    static Desktop* s_desktop;
};

Desktop* ProgramEndToEnd::s_desktop = nullptr;

// Every entry of the folder, hidden ones included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool wholePhoto(const QString& path, QSize size = { 320, 240 })
{
    return QImage(path).size() == size;
}

void expectWholePhotos(const QString& folder, const QStringList& names, QSize size = { 320, 240 })
{
    for (const QString& name : names)
        EXPECT_TRUE(wholePhoto(folder + QLatin1Char('/') + name, size)) << name.toStdString();
}

ino_t inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

TEST_F(ProgramEndToEnd, PhotosFromTheCommandLineAreProcessedAndARepeatedRunAsksAboutTheNames)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString second = MakePhoto(QStringLiteral("second.jpg"), Qt::darkYellow);
    const QString main = StartFirstTime({ first, second });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList expected = { QStringLiteral("first.jpg"), QStringLiteral("second.jpg") };

    Process(main, out);
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == expected && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    expectWholePhotos(out, expected);
    const ino_t firstOutput = inode(out + QStringLiteral("/first.jpg"));
    const ino_t secondOutput = inode(out + QStringLiteral("/second.jpg"));

    // The same run again: the question waits over the progress sheet; Skip, remembered, keeps both outputs.
    Process(main, out);
    QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    EXPECT_FALSE(desk().WaitWindow(kProgress).isEmpty()) << "no progress sheet under the question";
    ASSERT_TRUE(desk().ClickChanging(question, kRemember[0], kRemember[1]));
    ASSERT_TRUE(desk().ClickUntil(question, kSkip[0], kSkip[1], [&] { return !desk().HasWindow(kQuestion); }));
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_FALSE(desk().HasWindow(kQuestion)) << "the decision was not remembered";
    EXPECT_EQ(entries(out), expected);
    EXPECT_EQ(inode(out + QStringLiteral("/first.jpg")), firstOutput);
    EXPECT_EQ(inode(out + QStringLiteral("/second.jpg")), secondOutput);

    // Once more, Replace, remembered: new files take the old names, and nothing else is left in the folder.
    Process(main, out);
    question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    ASSERT_TRUE(desk().ClickChanging(question, kRemember[0], kRemember[1]));
    ASSERT_TRUE(desk().ClickUntil(question, kReplace[0], kReplace[1], [&] { return !desk().HasWindow(kQuestion); }));
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return inode(out + QStringLiteral("/first.jpg")) != firstOutput
            && inode(out + QStringLiteral("/second.jpg")) != secondOutput && !desk().HasWindow(kProgress);
    }));
    EXPECT_FALSE(desk().HasWindow(kQuestion)) << "the decision was not remembered";
    EXPECT_EQ(entries(out), expected);
    expectWholePhotos(out, expected);

    Quit(main);
    QFile prefs(PrefsFile());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly)) << "no preferences written";
    EXPECT_TRUE(prefs.readAll().contains("CompletedInitialSetup"));
}

TEST_F(ProgramEndToEnd, ADamagedAndAMissingFileReachTheErrorLog)
{
    const QString good = MakePhoto(QStringLiteral("good.jpg"), Qt::darkBlue);
    QFile::copy(good, Photos() + QStringLiteral("/damaged.jpg"));
    QFile::resize(Photos() + QStringLiteral("/damaged.jpg"), 200);
    const QString missing = MakePhoto(QStringLiteral("missing.jpg"), Qt::darkRed);
    const QString main = StartFirstTime({ good, Photos() + QStringLiteral("/damaged.jpg"), missing });
    ASSERT_FALSE(main.isEmpty());
    QFile::remove(missing);
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    Process(main, out);
    // Each file that cannot be read may be asked about first; Skip goes on with the run.
    ASSERT_TRUE(Desktop::WaitFor([&] {
        if (desk().HasWindow(kErrorLog))
            return true;
        if (desk().HasWindow(kQuestion)) {
            const QString question = desk().WaitWindow(kQuestion);
            desk().ClickUntil(question, kReadErrorSkip[0], kReadErrorSkip[1], [&] { return !desk().IsVisible(question); });
        }
        return false;
    })) << "no error log";
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("good.jpg") });
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/good.jpg")));
}

TEST_F(ProgramEndToEnd, ChooseImagesAddsAFileAndPreferencesOpen)
{
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    const QString photo = MakePhoto(QStringLiteral("chosen.jpg"), Qt::darkCyan);

    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+o"));
    const QString panel = desk().WaitWindow(kChooseImages);
    ASSERT_FALSE(panel.isEmpty()) << "Choose Images... shows no panel";
    desk().Activate(panel);
    desk().Type(photo);
    // A first Return may only take the completion the panel offers.
    ASSERT_TRUE(desk().KeyUntil(QStringLiteral("Return"), [&] { return !desk().HasWindow(kChooseImages); }));

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    Process(main, out);
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return entries(out) == QStringList { QStringLiteral("chosen.jpg") } && !desk().HasWindow(kProgress);
    })) << "the chosen file was not processed";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/chosen.jpg")));

    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    EXPECT_FALSE(desk().WaitWindow(kPreferences).isEmpty()) << "Preferences... opens no window";
    Quit(main);
}

TEST_F(ProgramEndToEnd, TheWholeJobIsDoneWithTheKeyboardAlone)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString second = MakePhoto(QStringLiteral("second.jpg"), Qt::darkYellow);
    desk().ParkPointer();
    Start({ first, second });
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    const QString main = FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList expected = { QStringLiteral("first.jpg"), QStringLiteral("second.jpg") };

    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == expected && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    expectWholePhotos(out, expected);
    const ino_t firstOutput = inode(out + QStringLiteral("/first.jpg"));
    const ino_t secondOutput = inode(out + QStringLiteral("/second.jpg"));

    // The question opens on its default, Replace: Return with the focus moved to Skip must answer Skip.
    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    ASSERT_TRUE(desk().FocusInto(question, kRememberArea)) << "Tab never reaches Remember this decision";
    ASSERT_TRUE(desk().KeyChanging(question, QStringLiteral("space")));
    ASSERT_TRUE(desk().FocusInto(question, kSkipArea)) << "Tab never reaches Skip";
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion));
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), expected);
    EXPECT_EQ(inode(out + QStringLiteral("/first.jpg")), firstOutput) << "Return answered the default";
    EXPECT_EQ(inode(out + QStringLiteral("/second.jpg")), secondOutput) << "Return answered the default";

    Quit(main);
}

TEST_F(ProgramEndToEnd, ARunGoesOnWhenItsSheetIsAskedToClose)
{
    // Many large photos, so that the run still goes on when the close arrives.
    constexpr int kCount = 120;
    const QSize size(1600, 1200);
    QStringList photos;
    QStringList expected;
    for (int index = 0; index < kCount; ++index) {
        const QString name = QStringLiteral("photo-%1.jpg").arg(index, 3, 10, QLatin1Char('0'));
        photos << MakePhoto(name, QColor::fromHsv(index * 3, 200, 160), size);
        expected << name;
    }
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, kBusyWheel)) << "the photos are never all added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString sheet = desk().WaitWindow(kProgress);
    ASSERT_FALSE(sheet.isEmpty()) << "no progress sheet";
    // What a person presses, and a close sent straight to the window as a desktop with a close button would.
    desk().Activate(sheet);
    desk().Key(QStringLiteral("alt+F4"));
    desk().Close(sheet);
    const qsizetype doneAtClose = entries(out).size();
    EXPECT_LT(doneAtClose, kCount) << "the run ended before the close was sent";

    ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().HasWindow(kProgress); }));
    EXPECT_EQ(entries(out), expected) << "the run stopped at " << entries(out).size() << " of " << kCount;
    expectWholePhotos(out, entries(out), size);
    Quit(main);
}

TEST_F(ProgramEndToEnd, AMinimisedSetupAssistantKeepsTheProgramAndComesBack)
{
    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    desk().Minimise(setup);
    ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().IsVisible(setup); })) << "the assistant does not minimise";

    desk().Activate(setup);
    ASSERT_TRUE(Desktop::WaitFor([&] { return desk().IsVisible(setup) || m_program.state() == QProcess::NotRunning; }));
    ASSERT_EQ(m_program.state(), QProcess::Running) << "minimising the assistant ended the program";
    const QString main
        = FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); });
    ASSERT_FALSE(main.isEmpty());
    Quit(main);
}
