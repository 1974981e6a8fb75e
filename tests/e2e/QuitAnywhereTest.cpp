// Quitting from wherever the program is: a key with the focus in a window a sheet blocks or in a question, a signal
// in the middle of a question, and a terminal that closes under a program started with its hang-ups ignored.
#include "ProgramEndToEnd.h"

#include <QRegularExpression>

#include <csignal>

using namespace E2E;

namespace {

// A message box has no title of its own: the desktop names it after the program.
const QString kUntitledMessage = QStringLiteral("^Tarnwick 2$");

// Only a guard against a hang: a quit with nothing to wait for ends long before it, and a program that asks a
// question nobody answers takes for ever.
const int kPromptMs = TestSupport::kHangGuardMs;

class QuitAnywhere : public ProgramEndToEnd
{
protected:
    // xdotool on the test's display, once.
    QString Xdotool(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), desk().Display());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("xdotool"), args);
        process.waitForFinished(TestSupport::kHangGuardMs);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString FocusedWindow() { return Xdotool({ QStringLiteral("getwindowfocus") }); }

    // The windows of that title the process shows: those that name it as theirs (xdotool's search by process also
    // gives windows that name no process, and every window for an ended one).
    QStringList WindowsOf(const QProcess& process, const QString& title)
    {
        const QString pid = QString::number(process.processId());
        if (process.processId() <= 0)
            return {};
        const QRegularExpression pattern(title);
        const QStringList windows = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), pid, QStringLiteral(".") })
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList matching;
        for (const QString& window : windows)
            if (Xdotool({ QStringLiteral("getwindowpid"), window }) == pid
                && pattern.match(Xdotool({ QStringLiteral("getwindowname"), window })).hasMatch())
                matching << window;
        return matching;
    }
    bool ShowsWindow(const QProcess& process, const QString& title) { return !WindowsOf(process, title).isEmpty(); }

    void Signal(int signal) { ::kill(pid_t(m_program.processId()), signal); }

    void ExpectQuitPromptly(const char* what)
    {
        // Already collected, the process counts as ended; waitForFinished would say false.
        ASSERT_TRUE(m_program.state() == QProcess::NotRunning || m_program.waitForFinished(kPromptMs))
            << what << " does not quit the program";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(m_program.exitCode(), 0) << what;
    }

    // The message a run with no images gives: Start Processing reached with Tab, pressed with Space.
    QString NoFilesMessage(const QString& main)
    {
        EXPECT_TRUE(desk().FocusInto(main, InMain(main, MainContent::kStartProcessingArea)))
            << "Tab never reaches Start Processing";
        desk().Key(QStringLiteral("space"));
        const QString message = desk().WaitWindow(kUntitledMessage);
        EXPECT_FALSE(message.isEmpty()) << "Start Processing with no images shows no message";
        return message;
    }
};

} // namespace

// A person clicks the main window while a run is under way, then presses Ctrl+Q: the run stops with whole files only
// and the program quits.
TEST_F(QuitAnywhere, CtrlQWithTheFocusInTheMainWindowUnderItsSheetStopsTheRunAndQuits)
{
    QuitDuringARun([&](const QString& main, const QString&) {
        desk().ClickBehind(main, 300, 300);
        ASSERT_TRUE(Desktop::WaitFor([&] { return FocusedWindow() == main; })) << "the click left the focus elsewhere";
        desk().Key(QStringLiteral("ctrl+q"));
    });
}

// A logout while the first-run assistant is open: the program ends at once, asking nothing, and a launch right after
// never runs beside it. The assistant comes back at the next launch.
TEST_F(QuitAnywhere, SigtermWhileTheSetupAssistantIsOpenQuitsAtOnceAndNoSecondInstanceStartsBesideIt)
{
    Start({});
    ASSERT_FALSE(desk().WaitWindow(kSetup).isEmpty()) << "no setup assistant";
    Signal(SIGTERM);
    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted());

    // Refused while the first still ran, or started once it had let go of the lock: whichever it is, never both at
    // once. The lock goes last, after every window of the first, which may still be ending its process then (a
    // sanitizer build's exit takes a while).
    bool refused = false, started = false, bothShown = false;
    ASSERT_TRUE(Desktop::WaitFor([&] {
        refused = ShowsWindow(second, kUntitledMessage);
        started = ShowsWindow(second, kSetup);
        bothShown = bothShown || (started && ShowsWindow(m_program, QStringLiteral(".")));
        return refused || started || second.state() == QProcess::NotRunning;
    })) << "the second launch shows nothing";
    EXPECT_FALSE(bothShown) << "a second instance started while the first was still running";
    ASSERT_NO_FATAL_FAILURE(ExpectQuitPromptly("SIGTERM in the setup assistant"));

    if (refused) {
        Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(second.processId()), QStringLiteral("."), QStringLiteral("windowactivate"),
            QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("Return") });
        ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(kPromptMs));
        EXPECT_EQ(second.exitCode(), 0);
        Start({});
    } else {
        ASSERT_TRUE(started) << "the second launch ended without a word";
        m_program.kill(); // the first has ended: the fixture ends the second instead
        m_program.waitForFinished();
        second.terminate();
        ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(kPromptMs));
        Start({});
    }
    // Nothing was asked and nothing completed: the assistant is there again.
    ASSERT_FALSE(desk().WaitWindow(kSetup).isEmpty()) << "the setup did not come back";
    Signal(SIGTERM);
    ExpectQuitPromptly("SIGTERM in the setup assistant");
}

// Ctrl+Q in the assistant quits at once, asking nothing.
TEST_F(QuitAnywhere, CtrlQInTheSetupAssistantQuits)
{
    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    desk().Activate(setup);
    desk().Key(QStringLiteral("ctrl+q"));
    ExpectQuitPromptly("Ctrl+Q in the setup assistant");
}

// The two ways a quit reaches a message box: the person's Ctrl+Q in it, and a signal.
class QuitAtAMessageBox : public QuitAnywhere, public ::testing::WithParamInterface<bool>
{
};

TEST_P(QuitAtAMessageBox, QuitsAtOnce)
{
    const bool signal = GetParam();
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    const QString message = NoFilesMessage(main);
    ASSERT_FALSE(message.isEmpty());
    if (signal) {
        Signal(SIGTERM);
    } else {
        desk().Activate(message);
        desk().Key(QStringLiteral("ctrl+q"));
    }
    ExpectQuitPromptly(signal ? "SIGTERM in a message box" : "Ctrl+Q in a message box");
}

INSTANTIATE_TEST_SUITE_P(QuitAnywhere, QuitAtAMessageBox, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Sigterm" : "CtrlQ"; });

// A run that waits on the name question when the signal comes: the program quits, and the destination holds the
// earlier output untouched and nothing else.
TEST_F(QuitAnywhere, SigtermWhileTheNameQuestionWaitsQuitsAndLeavesTheOutputsWhole)
{
    AskedAgain run;
    ASSERT_NO_FATAL_FAILURE(ProcessTwiceToTheQuestion(run));
    Signal(SIGTERM);
    ExpectQuitPromptly("SIGTERM at the name question");
    EXPECT_EQ(entries(run.out), QStringList { QStringLiteral("first.jpg") });
    EXPECT_EQ(inode(run.out + QStringLiteral("/first.jpg")), run.output);
}

// "nohup tarnwick &": the terminal's hang-up reaches a program that was started with it ignored, and changes nothing.
TEST_F(QuitAnywhere, AProgramStartedWithHangUpsIgnoredOutlivesItsTerminal)
{
    m_program.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    Signal(SIGHUP);
    // The program answers a person after the hang-up: it is still there.
    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    EXPECT_FALSE(desk().WaitWindow(kPreferences).isEmpty()) << "the program is gone after the hang-up";
    ASSERT_EQ(m_program.state(), QProcess::Running) << "the hang-up ended the program";
    Quit(main);
}
