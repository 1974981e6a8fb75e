// The progress sheet over scripted workers: what it shows before and at each hand-over, Cancel, and its end.
#include "RunTestKit.h"

#include "files/SmartFolderItemVBK.h"
#include "foundation/ThreadPoller.h"
#include "job/FoundItemVBK.h"
#include "support/gui/GuiTestKit.h"
#include "support/ImageFixtures.h"
#include "support/LookUpWatch.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <atomic>

#include <gtest/gtest.h>

using namespace RunTestKit;

namespace {

struct Status
{
    QString major;
    QString minor;
    int maximum;
    int value;
    bool showRemaining;
    QString remaining;
    QString elapsed;
};

void publish(ScriptedWorker& worker, const Status& s)
{
    worker.Status.LastMajorStatus = s.major;
    worker.Status.LastMinorStatus = s.minor;
    worker.Status.ProgressMaximum = s.maximum;
    worker.Status.ProgressValue = s.value;
    worker.Status.ProgressShowRemaining = s.showRemaining;
    worker.Status.ProgressTimeRemaining = s.remaining;
    worker.Status.ProgressTimeElapsed = s.elapsed;
}

class ProgressSheet : public ::testing::Test
{
protected:
    void TearDown() override { CloseRunWindows(); }

    wndProgress* start()
    {
        sheet = wndProgress::StartProcessing(&parent, TWSettings(), {}, FolderItem(dest.path()));
        return sheet;
    }

    QWidget parent;
    TestSupport::TempDir dest;
    QPointer<wndProgress> sheet;
};

} // namespace

TEST_F(ProgressSheet, OpensWithTheInitialFormAndNothingBound)
{
    auto* fresh = new wndProgress();
    sheet = fresh;
    EXPECT_EQ(fresh->windowTitle(), QString());
    EXPECT_FALSE(fresh->HasCloseBoxVBK());
    EXPECT_EQ(fresh->lblMessage()->text(), "Initializing...");
    EXPECT_EQ(fresh->lblStatus()->text(), "--");
    EXPECT_EQ(fresh->progStatus()->maximum(), 0);
    EXPECT_TRUE(fresh->lblTimeRemaining()->isHidden());
    EXPECT_TRUE(fresh->lblTimeSpent()->isHidden());
    EXPECT_FALSE(fresh->tmrThreadFinished()->isActive());

    GuiTestKit::ShowAndWait(fresh);
    EXPECT_TRUE(GuiTestKit::ShowsWhole(fresh));
    // Once shown, the times stand right-aligned in Cancel's column, the time spent above the time remaining.
    fresh->lblTimeSpent()->show();
    fresh->lblTimeRemaining()->show();
    EXPECT_TRUE(GuiTestKit::ShowsWhole(fresh));
    const QRect cancel = fresh->btnCancel()->geometry();
    const QRect spent = fresh->lblTimeSpent()->geometry();
    const QRect remaining = fresh->lblTimeRemaining()->geometry();
    EXPECT_LT(cancel.bottom(), spent.top());
    EXPECT_LT(spent.bottom(), remaining.top());
    for (const QLabel* time : { fresh->lblTimeSpent(), fresh->lblTimeRemaining() }) {
        EXPECT_EQ(time->geometry().right(), cancel.right());
        EXPECT_TRUE(time->alignment() & Qt::AlignRight);
    }
    fresh->lblTimeSpent()->hide();
    fresh->lblTimeRemaining()->hide();

    // Return and Escape are not Cancel's.
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Escape })
        GuiTestKit::Key(fresh, key);
    EXPECT_TRUE(fresh->btnCancel()->isEnabled());
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_FALSE(fresh->btnCancel()->isDefault());
}

// Each hand-over is held by an unhandled reason so the test sees exactly what the sheet made of it.
TEST_F(ProgressSheet, ShowsWhatTheWorkerPublishesAtEachHandOver)
{
    const Status steps[] = {
        { "Configuring...", "", 0, 0, false, "00:00:00", "00:00:00" },
        { "Processing image... a.png", "Images processed: 1 of 3", 100, 50, true, "00:00:20", "00:00:10" },
        { "Cancelling...", "Please wait.", 0, 0, false, "00:00:20", "00:00:10" },
    };
    std::atomic<int> reached { -1 };
    ScriptedRuns runs([&](ScriptedWorker& worker) {
        for (int i = 0; i < 3; ++i) {
            publish(worker, steps[i]);
            worker.SuspendForReason(-1);
            reached = i;
            worker.SuspendForReason(7); // the sheet leaves any other reason alone
        }
    });
    start();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GuiTestKit::WaitFor(
            [&] { return reached == i && sheet->xThread->WaitsForOwner(); }, TestSupport::kHangGuardMs));
        const Status& s = steps[i];
        EXPECT_EQ(sheet->lblMessage()->text(), s.major);
        EXPECT_EQ(sheet->lblStatus()->text(), s.minor);
        EXPECT_EQ(sheet->progStatus()->maximum(), s.maximum);
        EXPECT_EQ(sheet->progStatus()->value(), s.value);
        EXPECT_EQ(sheet->lblTimeRemaining()->text(), s.remaining);
        EXPECT_EQ(sheet->lblTimeSpent()->text(), s.elapsed);
        EXPECT_EQ(sheet->lblTimeRemaining()->isHidden(), !s.showRemaining);
        EXPECT_EQ(sheet->lblTimeSpent()->isHidden(), !s.showRemaining);
        EXPECT_TRUE(sheet->tmrThreadFinished()->isActive());
        ThreadPoller::Answer(*sheet->xThread);
    }
    // The run ended without a sentence: no log, and the sheet has gone.
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return sheet.isNull(); }, TestSupport::kHangGuardMs));
    EXPECT_TRUE(OpenWindows<wndErrors>().isEmpty());
}

// The sheet answers its worker as soon as it hands over or ends, not at the timer's next tick: with the timer held
// at an hour, a run of hand-overs still ends.
TEST_F(ProgressSheet, AnswersEachHandOverAsTheWorkerMakesIt)
{
    ScriptedRuns runs([](ScriptedWorker& worker) {
        for (int i = 0; i < 3; ++i)
            worker.SuspendForReason(-1);
    });
    start();
    sheet->tmrThreadFinished()->setInterval(3600 * 1000);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return sheet.isNull(); }, TestSupport::kHangGuardMs));
}

// Only Cancel stops a run: the sheet asks for no title bar (so no close button) and a close request from the desktop
// changes nothing while the run goes on.
TEST_F(ProgressSheet, CancelDisablesItselfAndAsksTheWorkerToStopAndNothingElseCloses)
{
    std::atomic<bool> stopSeen { false };
    ScriptedRuns runs([&](ScriptedWorker& worker) {
        for (const QDeadlineTimer guard(TestSupport::kHangGuardMs); !worker.AskedToStop && !guard.hasExpired();)
            worker.Sleep(1);
        stopSeen = bool(worker.AskedToStop);
        worker.ErrorMessages = { "logged before the cancel" };
    });
    start();
    GuiTestKit::ShowAndWait(sheet);
    const Qt::WindowFlags flags = sheet->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (Qt::WindowType asked :
        { Qt::WindowCloseButtonHint, Qt::WindowTitleHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint })
        EXPECT_FALSE(flags.testFlag(asked)) << std::hex << asked;
    // As the window manager's close button and Alt+F4 ask.
    sheet->windowHandle()->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(stopSeen);
    EXPECT_TRUE(sheet->tmrThreadFinished()->isActive());
    GuiTestKit::Click(sheet->btnCancel(), QPoint(40, 10));
    EXPECT_FALSE(sheet->btnCancel()->isEnabled());
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return sheet.isNull(); }, TestSupport::kHangGuardMs));
    EXPECT_TRUE(stopSeen);
    // Sentences logged before the cancel still open the log.
    ASSERT_EQ(OpenWindows<wndErrors>().size(), 1);

    // Without a worker Cancel closes the sheet.
    QPointer<wndProgress> idle = new wndProgress();
    idle->btnCancel_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(idle.isNull());
}

// Start Processing hands the rows' references over as they are, a row without one as a null reference: the run's
// worker finds the files, even those that have gone since they were added.
TEST_F(ProgressSheet, SourcesAreTheRowsReferencesLookedUpByNobodyHere)
{
    TestSupport::TempDir src;
    ImageFixtures::WritePng(src.file("b.png"), ImageFixtures::Pattern(4, 4));
    ImageFixtures::WritePng(src.file("a.png"), ImageFixtures::Pattern(4, 4));
    auto b = std::make_shared<FoundItemVBK>(src.file("b.png"));
    auto a = std::make_shared<FoundItemVBK>(src.file("a.png"));
    ASSERT_TRUE(QFile::remove(src.file("a.png")));
    const LookUpWatch watch;
    const wndProgress::Sources sources = wndProgress::SourcesOf({ b, nullptr, a });
    EXPECT_EQ(watch.Lines(), QStringList());
    EXPECT_EQ(sources, (wndProgress::Sources { b->Item, nullptr, a->Item }));
}
