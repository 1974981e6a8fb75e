/*
 * Tests crash reporting from both ends: what a dying process leaves on disk, and what the next
 * start or the running program shows of it. The fixture empties the report folder, writes reports
 * of a chosen age, and records each modal report window while closing it, so no test waits for a
 * user. Real crashes happen in forked children; the parent checks the ending signal and then reads
 * the file, whose path it shares with the child. The handlers must be installed by Initialize
 * before the fork, so that the child inherits them.
 */
#include "shell/ShellFixture.h"
#include "support/gui/GuiSeams.h"
#include "support/Waiting.h"

#include "bugreport/BugReporter.h"
#include "bugreport/ccBugReport.h"
#include "bugreport/CrashReportFile.h"
#include "bugreport/wndBugReport.h"
#include "foundation/App.h"
#include "foundation/OrderedPool.h"
#include "foundation/ThreadVBK.h"
#include "platform/ParallelRows.h"
#include "platform/WorkPool.h"
#include "ui/controls/TextAreaUndo.h"
#include "ui/controls/TextFieldUndo.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// What the crash report window showed when it was open.
struct ShownReport
{
    // Copied as plain values, because the window is closed before the test looks at them.
    QString header;
    QString leftButton;
    QString details;
    bool modal = false;
};

class BugReporterTest : public ShellFixture
{
protected:
    // Tests share the report folder and the reporter's static state, so both are reset here; a
    // report left by one test would otherwise show up in the next.
    void SetUp() override
    {
        ShellFixture::SetUp();
        QDir(CrashReportFile::Folder()).removeRecursively();
        QDir().mkpath(CrashReportFile::Folder());
        BugReporter::ResetForTests();
    }

    // Writes a report of an earlier run, `ageDays` old.
    QString WriteReport(const QString& name, const QByteArray& text, int ageDays)
    {
        const QString path = CrashReportFile::Folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.flush(); // the time is set after the last write
        // The extra 60 seconds put the age just past the whole number of days: 14 becomes 14 days
        // and a minute, clearly over the limit, while 13 stays well under it.
        file.setFileTime(
            QDateTime::currentDateTime().addDays(-ageDays).addSecs(-60), QFileDevice::FileModificationTime);
        return path;
    }

    QStringList ReportsLeft() const { return QDir(CrashReportFile::Folder()).entryList(QDir::Files); }

    // Runs `action` with every modal window recorded and closed at once.
    QList<ShownReport> RunModal(const std::function<void()>& action)
    {
        QList<ShownReport> shown;
        // The callback stands in for the user at each modal session. A failed ASSERT here leaves
        // only the callback, so RunModal still returns, with that window missing from the list.
        GuiTestKit::ModalSessions sessions([&](QWidget* window, ModalSession::Kind kind) {
            auto* report = qobject_cast<wndCrashReport*>(window);
            ASSERT_NE(report, nullptr);
            // Read before the click below, which dismisses the window.
            shown.append({ report->ctnReport->lblHeader->text(), report->ctnReport->btnCancel->text(),
                report->ctnReport->txtDetails->toPlainText(), kind == ModalSession::Kind::Application });
            report->ctnReport->btnCancel->click();
        });
        action();
        return shown;
    }
};

const QByteArray kThisVersion
    = "Process: Tarnwick 2\nVersion: " + App::ShortVersion().toUtf8() + "\nReason: signal 11\n";

TEST_F(BugReporterTest, PreviousCrashIsShownOnceWhenRecentAndOfThisVersion)
{
    struct Case
    {
        const char* what;
        QByteArray text;
        int ageDays;
        bool shown;
    };
    // Each row differs in what decides: a report without a version line counts as this version's,
    // one naming another version does not, and 13 and 14 days lie on either side of the age limit.
    const Case cases[] = {
        { "this version", kThisVersion, 0, true },
        { "no version line", "Process: Tarnwick 2\nReason: signal 6\n", 13, true },
        { "another version", "Process: Tarnwick 2\nVersion: 0.0.1\n", 0, false },
        { "older than 14 days", kThisVersion, 14, false },
    };
    for (const Case& c : cases) {
        // The same name serves each case, since the check is expected to have removed the previous
        // file. The date in the name is far older than 14 days, yet the first case is shown: age
        // comes from the modification time.
        WriteReport(QStringLiteral("Tarnwick 2_2020-01-01-000000_42.crash"), c.text, c.ageDays);
        const QList<ShownReport> shown = RunModal([] { BugReporter::CrashLogCheck(); });
        ASSERT_EQ(shown.size(), c.shown ? 1 : 0) << c.what;
        if (c.shown) {
            EXPECT_EQ(shown[0].header, QStringLiteral("Tarnwick 2 crashed last time it was used!"));
            EXPECT_EQ(shown[0].leftButton, QStringLiteral("Ignore"));
            EXPECT_TRUE(shown[0].modal);
            EXPECT_TRUE(shown[0].details.contains(QString::fromUtf8(c.text.trimmed()))) << c.what;
        }
        EXPECT_TRUE(ReportsLeft().isEmpty()) << c.what; // read or not, the report is gone
        EXPECT_TRUE(RunModal([] { BugReporter::CrashLogCheck(); }).isEmpty()) << c.what; // and not shown again
    }
}

TEST_F(BugReporterTest, OnlyTheNewestReportOfTheProgramCounts)
{
    // Both reports carry the running version and are recent enough, so only their ages, 3 days and
    // 1, decide which is shown.
    WriteReport(QStringLiteral("Tarnwick 2_old.crash"), "Version: " + App::ShortVersion().toUtf8() + "\nold\n", 3);
    WriteReport(QStringLiteral("Tarnwick 2_new.crash"), "Version: " + App::ShortVersion().toUtf8() + "\nnew\n", 1);
    // The most recent file of all, but its name is another program's: it must neither win over the
    // others nor be deleted with them.
    WriteReport(QStringLiteral("OtherApp_x.crash"), "Version: 1\n", 0);
    const QList<ShownReport> shown = RunModal([] { BugReporter::CrashLogCheck(); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].details.contains(QStringLiteral("new")));
    EXPECT_FALSE(shown[0].details.contains(QStringLiteral("old")));
    EXPECT_EQ(ReportsLeft(), QStringList { QStringLiteral("OtherApp_x.crash") });
}

TEST_F(BugReporterTest, FatalSignalLeavesAReportThatTheNextStartShows)
{
    // Before the fork, so that the child has the signal handler too.
    BugReporter::Initialize();
    ASSERT_TRUE(BugReporter::xBugReporterBuffer);
    EXPECT_EQ(BugReporter::xBugReporterBuffer->size(), BugReporter::kReserveBytes);
    const pid_t child = ::fork();
    if (child == 0) {
        ::raise(SIGSEGV); // the handler writes the report, then the signal ends the child
        ::_exit(0);
    }
    TestSupport::ChildProcess crashing(child);
    int status = 0;
    ASSERT_TRUE(crashing.Wait(status, "a fatal signal"));
    // Had the signal not ended the child, it would have reached _exit(0) and this would fail.
    // _exit also keeps the child from running the rest of the tests or the parent's exit handlers.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    // The child wrote this process's report path; to the next start it is an earlier run's.
    const FolderItem written = CrashReportFile::ThisRun();
    ASSERT_TRUE(written.Exists());
    const QByteArray report = CrashReportFile::Read(written);
    EXPECT_TRUE(report.contains("Reason: signal 11"));
    EXPECT_TRUE(report.contains("Backtrace:"));
    EXPECT_EQ(CrashReportFile::VersionOf(report), App::ShortVersion());
    // In Qt's permission bits the last two hex digits are group and others, so a zero result means
    // neither has any access.
    EXPECT_EQ(QFile::permissions(written.NativePath()) & 0x0077, 0); // readable by its owner alone
    const QString earlier = CrashReportFile::Folder() + QStringLiteral("/Tarnwick 2_earlier.crash");
    ASSERT_TRUE(QFile::rename(written.NativePath(), earlier));

    const QList<ShownReport> shown = RunModal([] { BugReporter::CrashLogCheck(); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].header, QStringLiteral("Tarnwick 2 crashed last time it was used!"));
    EXPECT_TRUE(shown[0].details.contains(QStringLiteral("Reason: signal 11")));
    EXPECT_FALSE(QFile::exists(earlier));
}

namespace {

volatile int g_overflowEnd = -1; // never reached: keeps the compiler from seeing an endless recursion

int overflowTheStack(int depth)
{
    // Makes each call take at least 512 bytes, so an 8 MiB stack is gone within 16384 calls. Being
    // volatile, the array cannot be optimised away.
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth == g_overflowEnd)
        return 0;
    // Reading the frame after the call returns keeps this from being a tail call, which could
    // become a loop and use no more stack.
    return overflowTheStack(depth + 1) + frame[0];
}

class OverflowingWorker : public ThreadVBK
{
protected:
    void RunBody() override { overflowTheStack(0); }
};

} // namespace

// A stack overflow on any thread the program starts still leaves a report: each has a signal stack of its own.
TEST_F(BugReporterTest, AStackOverflowOnAWorkerThreadLeavesAReport)
{
    BugReporter::Initialize();
    // Functions, run only after the fork: fork copies just the calling thread, so a worker started
    // earlier would not exist in the child.
    const std::pair<const char*, std::function<void()>> threads[] = {
        { "worker",
            [] {
                auto worker = std::make_shared<OverflowingWorker>();
                worker->Run();
                // Without the wait the child could reach _exit(0) before the worker overflows.
                worker->WaitUntilEnded();
            } },
        { "pool",
            [] {
                OrderedPool<int> pool(2);
                pool.Submit([] { return overflowTheStack(0); });
                pool.TakeFront();
            } },
        { "several pool threads at once",
            [] {
                // The later ones fail while the first writes the report: it is still written whole. As many as
                // the pool runs at once, up to four.
                const int kThreads = std::min(4, WorkPool::Shared().Threads());
                std::atomic<int> ready { 0 };
                OrderedPool<int> pool(kThreads);
                for (int i = 0; i < kThreads; ++i) {
                    pool.Submit([&ready, kThreads] {
                        ++ready;
                        // Holds the jobs until all of them run, so that the overflows come close
                        // together. When the guard expires a job goes on regardless, so a missing
                        // partner cannot hang the child.
                        for (const QDeadlineTimer guard(TestSupport::kHangGuardMs);
                             ready.load() < kThreads && !guard.hasExpired();)
                            std::this_thread::yield();
                        return overflowTheStack(0);
                    });
                }
                pool.TakeFront();
            } },
        { "rows",
            [] {
                // On a pool of one thread every band runs on the caller.
                const bool oneThread = WorkPool::Shared().Threads() == 1;
                const std::thread::id caller = std::this_thread::get_id();
                parallelRows(
                    1024,
                    [&](int, int) {
                        // With helpers, only a band off the calling thread overflows, which proves
                        // the helper's own signal stack. With one thread there is no helper, so
                        // the caller must crash itself.
                        if (std::this_thread::get_id() != caller || oneThread)
                            overflowTheStack(0);
                        for (;;) // the caller's band waits for the helper's crash to end the process
                            ::pause();
                    },
                    1 << 20);
            } },
    };
    for (const auto& [name, overflow] : threads) {
        const pid_t child = ::fork();
        if (child == 0) {
            overflow();
            ::_exit(0);
        }
        TestSupport::ChildProcess overflowing(child);
        int status = 0;
        ASSERT_TRUE(overflowing.Wait(status, std::string("a stack overflow, ") + name));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << name << " status " << status;
        // The parent's own path, the same for each child. The file is removed at the end of the
        // round, so a report from the previous entry cannot pass for this one's.
        const FolderItem written = CrashReportFile::ThisRun();
        ASSERT_TRUE(written.Exists()) << name;
        EXPECT_TRUE(CrashReportFile::Read(written).contains("Reason: signal 11")) << name;
        QFile::remove(written.NativePath());
    }
}

TEST_F(BugReporterTest, HandleCrashReportsOnceWithTheFileAndDetails)
{
    // Creates the reserve buffer, so finding it gone at the end shows that HandleCrash released
    // it.
    BugReporter::Initialize();
    const QString file = WriteReport(QStringLiteral("pending.txt"), "Reason: std::terminate\n", 0);
    const std::exception_ptr error = std::make_exception_ptr(std::runtime_error("disk on fire"));
    const QList<ShownReport> shown = RunModal([&] {
        BugReporter::HandleCrash(QStringLiteral("RuntimeException"), error, FolderItem(file), QStringLiteral("extra"));
        // The same exception again, as when it is caught at a second level: it must open no second
        // window.
        BugReporter::HandleCrash(QStringLiteral("RuntimeException"), error, FolderItem(), QString());
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].modal);
    const QString& log = shown[0].details;
    // The parts come from different sources: the message from the exception, the std::terminate
    // reason from the pending file, and "extra" from the last argument.
    for (const char* part : { "Exception: RuntimeException", "Message: disk on fire", "Error Number: 0",
             "Stack:", "Reason: std::terminate", "extra" })
        EXPECT_TRUE(log.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(BugReporter::xBugReporterBuffer); // the reserve went first
}

TEST_F(BugReporterTest, InteractiveReporterIsANewWindowEachTime)
{
    BugReporter::ShowInteractiveBugReporter(false, 7, QStringLiteral("Watermark"));
    BugReporter::ShowInteractiveBugReporter(true, 0, QString());
    QList<wndBugReport*> windows;
    // Windows that are closed but not yet deleted are still listed, hence the visibility test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<wndBugReport*>(w); report && report->isVisible())
            windows.prepend(report);
    ASSERT_EQ(windows.size(), 2);
    // The order of topLevelWidgets is not defined, so the windows are told apart by whether the
    // feature field shows. If both showed it, the checks on hiddenFields would fail.
    ccBugReport* shownFields
        = windows[0]->ctnReport->txtFeatureID->isVisible() ? windows[0]->ctnReport : windows[1]->ctnReport;
    ccBugReport* hiddenFields = shownFields == windows[0]->ctnReport ? windows[1]->ctnReport : windows[0]->ctnReport;
    EXPECT_EQ(shownFields->txtFeatureID->text(), QStringLiteral("7"));
    EXPECT_EQ(shownFields->txtFeatureName->text(), QStringLiteral("Watermark"));
    EXPECT_EQ(shownFields->btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(hiddenFields->lblFeatureID->isVisible());
    EXPECT_FALSE(hiddenFields->txtFeatureID->isVisible());
    // With the ID field hidden, the name field takes the full width, like the e-mail field.
    EXPECT_EQ(hiddenFields->txtFeatureName->width(), hiddenFields->txtEmail->width());
    for (wndBugReport* w : windows)
        w->close();
}

} // namespace
