/*
 * Runs the child program as real processes and judges them by their output, error text and exit
 * code. Launches that share a runtime folder must act as one instance, and an unhandled exception
 * must end the child with exit code 1. ChildProgram prepares the environment when it is built,
 * then Start leaves the child running while Run waits for its end. Standard output gathers in
 * m_output, so a wait and a later check see the same text.
 */
#include "support/TestSupport.h"

#include "support/gui/GuiTestKit.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>

// Whole processes of a program built on the shell, each test with a runtime folder of its own.
namespace {

class ChildProgram
{
public:
    // The child inherits the test's environment, with the runtime folder replaced and the
    // offscreen platform chosen so that it needs no display. The crash variable is added only for
    // a mode that is not empty.
    explicit ChildProgram(const QString& runtime, const QByteArray& crash = {})
    {
        // Private, as the desktop makes it: any other runtime folder is passed over for one that the tests running
        // beside this one share.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!crash.isEmpty())
            env.insert(QStringLiteral("TARNWICK_CHILD_CRASH"), QString::fromLatin1(crash));
        m_process.setProcessEnvironment(env);
    }
    // A failed ASSERT can leave a test with its child still running. The tests declare the runtime
    // folder before the child, so the child is ended here before its folder goes.
    ~ChildProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void Start(const QStringList& args = {})
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick_shell_child"), args);
        ASSERT_TRUE(m_process.waitForStarted(TestSupport::kHangGuardMs));
    }
    // Runs to the end; the exit code, or -1 when it did not end within the hang guard.
    int Run(const QStringList& args = {})
    {
        // A failed start leaves only Start, not this method; the wait below then returns false at
        // once and the result is -1.
        Start(args);
        if (!m_process.waitForFinished(TestSupport::kHangGuardMs))
            return -1;
        // After a crash the exit code means nothing, so -2 keeps it apart from any code a test
        // expects.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }
    [[nodiscard]] bool WaitForOutput(const QString& line)
    {
        // Output can arrive in pieces, so each poll adds to the text and searches all of it; a
        // line that came earlier counts at once. The line end is part of the search, so a
        // half-written line or a longer path does not match.
        return GuiTestKit::WaitFor(
            [&] {
                m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
                return m_output.contains(line + QLatin1Char('\n'));
            },
            TestSupport::kHangGuardMs);
    }
    QString Output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }
    // Unlike Output(), this keeps nothing: a second call returns only what came since the first.
    QString Errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_output;
};

TEST(SingleInstance, SecondLaunchIsRefusedOrHandsOverItsFiles)
{
    TestSupport::TempDir runtime;
    ChildProgram first(runtime.path());
    first.Start({ QStringLiteral("/tmp/first.jpg") });
    ASSERT_TRUE(first.WaitForOutput(QStringLiteral("item: /tmp/first.jpg")));

    // Launched without files, it has nothing to hand over: it reports the running instance on the
    // error stream and still exits with 0.
    ChildProgram refused(runtime.path());
    EXPECT_EQ(refused.Run(), 0);
    EXPECT_TRUE(refused.Errors().contains(QStringLiteral("The application is already running!")));
    EXPECT_FALSE(refused.Output().contains(QStringLiteral("main window")));

    ChildProgram second(runtime.path());
    EXPECT_EQ(second.Run({ QStringLiteral("/tmp/x 1.png"), QStringLiteral("/tmp/y.tif") }), 0);
    EXPECT_FALSE(second.Errors().contains(QStringLiteral("already running")));
    // Waits for the last file first; once that has arrived, the check of both files in their order
    // does not race with the first process.
    EXPECT_TRUE(first.WaitForOutput(QStringLiteral("item: /tmp/y.tif")));
    EXPECT_TRUE(first.Output().contains(QStringLiteral("item: /tmp/x 1.png\nitem: /tmp/y.tif\n")));
    EXPECT_EQ(first.Output().count(QStringLiteral("main window")), 1);
    EXPECT_FALSE(first.Output().contains(QStringLiteral("no preset")));

    // A killed instance leaves its lock file and socket behind; neither blocks the next start.
    first.Kill();
    // Uses the same runtime folder on purpose, so that it meets what the killed process left.
    ChildProgram next(runtime.path());
    next.Start({ QStringLiteral("/tmp/next.jpg") });
    EXPECT_TRUE(next.WaitForOutput(QStringLiteral("item: /tmp/next.jpg")));
}

TEST(SingleInstance, EveryUnhandledExceptionEndsInTheCrashPathWithExitOne)
{
    struct Case
    {
        QByteArray mode;
        QString report;
    };
    for (const Case& c : { Case { "event", "crash: event failed" }, Case { "worker", "crash: worker failed" } }) {
        TestSupport::TempDir runtime;
        ChildProgram child(runtime.path(), c.mode);
        EXPECT_EQ(child.Run(), 1) << c.mode.constData();
        EXPECT_TRUE(child.Output().contains(c.report)) << c.mode.constData() << child.Output().toStdString();
    }
    // This mode is held to the exit code alone; no report is looked for in its output.
    TestSupport::TempDir runtime;
    ChildProgram terminated(runtime.path(), "terminate");
    EXPECT_EQ(terminated.Run(), 1);
}

} // namespace
