// The question dialogs over a scripted worker that asks once: each button's answer, Return and Escape, refused
// closes, and a dialog whose sheet has gone.
#include "RunTestKit.h"

#include "run/wndThreadReadError.h"
#include "run/wndThreadSameNameError.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <atomic>

#include <gtest/gtest.h>

using namespace RunTestKit;

namespace {

// One question of the given reason; the worker records the answer it woke up with.
class AskOnce : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WindowVBK::SetAppQuittingVBK(false);
        CloseRunWindows();
    }

    template <class Dialog> Dialog* ask(int reason)
    {
        runs.reset();
        runs = std::make_unique<ScriptedRuns>([this, reason](ScriptedWorker& worker) {
            worker.SleepMessage = QStringLiteral("The question?");
            worker.SleepTakenIsEarlierOutput = earlierOutput;
            worker.SuspendForReason(reason);
            response = worker.SleepResponse;
            remembered = worker.SleepAskedToRemember;
            answered = true;
        });
        sheet = wndProgress::StartProcessing(&parent, TWSettings(), {}, FolderItem(dest.path()));
        return WaitForWindow<Dialog>();
    }

    QWidget parent;
    TestSupport::TempDir dest;
    std::unique_ptr<ScriptedRuns> runs;
    QPointer<wndProgress> sheet;
    bool earlierOutput = false; // the taken file is an earlier run's output
    std::atomic<qint32> response { -1 };
    std::atomic<bool> remembered { false };
    std::atomic<bool> answered { false };
};

} // namespace

TEST_F(AskOnce, EachButtonHandsItsAnswerToTheWaitingWorker)
{
    using SameName = wndThreadSameNameError;
    using ReadError = wndThreadReadError;
    struct Case
    {
        int reason;
        const char* button;
        bool remember;
        qint32 answer;
    };
    const Case cases[] = {
        { 2, "New Name", false, 0 },
        { 2, "Replace", true, 1 },
        { 2, "Skip", false, 2 },
        { 2, "Stop", true, 3 },
        { 3, "Skip", true, 0 },
        { 3, "Stop Processing", false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        response = -1;
        answered = false;
        RunDecisionDialog* dialog = c.reason == 2 ? static_cast<RunDecisionDialog*>(ask<SameName>(2))
                                                  : static_cast<RunDecisionDialog*>(ask<ReadError>(3));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Processing Error");
        EXPECT_EQ(dialog->lblBigInfo()->text(), "The question?");
        EXPECT_EQ(dialog->wParent, sheet);
        // While the question waits the sheet does not poll and the worker stays put.
        EXPECT_FALSE(sheet->tmrThreadFinished()->isActive());
        EXPECT_FALSE(answered);

        dialog->chkRemember()->setChecked(c.remember);
        QPushButton* button = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == c.button)
                button = b;
        ASSERT_NE(button, nullptr);
        QPointer<RunDecisionDialog> alive = dialog;
        button->click();
        EXPECT_TRUE(dialog->AllowClose);
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return answered && sheet.isNull(); }, TestSupport::kHangGuardMs));
        EXPECT_EQ(response, c.answer);
        EXPECT_EQ(remembered, c.remember);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
}

// The focus starts on the default button, so Return answers the default; a person who tabs to another button and
// presses Return gets that button, and the checkbox leaves Return to the default. Escape does nothing. New Name is
// the default, Replace one Tab away, unless the taken file is an earlier run's output: then Replace is.
TEST_F(AskOnce, ReturnPressesTheFocusedButtonWhichStartsAsTheDefault)
{
    struct Case
    {
        int reason;
        bool earlierOutput;
        int tabs; // from the default: the checkbox, then the first Stop button (from New Name: Replace first)
        qint32 onReturn;
    };
    const Case cases[] = {
        { 2, true, 0, 1 },
        { 2, true, 1, 1 },
        { 2, true, 2, 3 },
        { 2, false, 0, 0 },
        { 2, false, 1, 1 },
        { 3, false, 0, 0 },
        { 3, false, 1, 0 },
        { 3, false, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "reason " << c.reason << ", earlier output " << c.earlierOutput << ", tabs " << c.tabs);
        answered = false;
        earlierOutput = c.earlierOutput;
        RunDecisionDialog* dialog = c.reason == 2 ? static_cast<RunDecisionDialog*>(ask<wndThreadSameNameError>(2))
                                                  : static_cast<RunDecisionDialog*>(ask<wndThreadReadError>(3));
        ASSERT_NE(dialog, nullptr);
        GuiTestKit::ShowAndWait(dialog);
        dialog->activateWindow();
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        auto* start = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->isDefault());
        GuiTestKit::Key(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->AllowClose);
        for (int i = 0; i < c.tabs; ++i)
            GuiTestKit::Key(QApplication::focusWidget(), Qt::Key_Tab);
        GuiTestKit::Key(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return bool(answered); }, TestSupport::kHangGuardMs));
        EXPECT_EQ(response, c.onReturn);
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return sheet.isNull(); }, TestSupport::kHangGuardMs));
    }
}

TEST_F(AskOnce, EveryCloseIsRefusedUntilAnswered)
{
    auto* dialog = ask<wndThreadSameNameError>(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->close());
    WindowVBK::SetAppQuittingVBK(true);
    dialog->HandleMenuItem("FileClose");
    EXPECT_FALSE(dialog->close());
    WindowVBK::SetAppQuittingVBK(false);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(answered);
    dialog->btnSkip()->click();
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return bool(answered); }, TestSupport::kHangGuardMs));
}

// The sheet closing while its question waits (a quit, for one) kills the worker at once; the question's buttons then
// only close the dialog.
TEST_F(AskOnce, ASheetClosedMeanwhileLeavesNothingToAnswer)
{
    auto* dialog = ask<wndThreadSameNameError>(2);
    ASSERT_NE(dialog, nullptr);
    std::shared_ptr<ThreadProcessImage> worker = sheet->xThread;
    WindowVBK::SetAppQuittingVBK(true);
    ASSERT_TRUE(sheet->close());
    WindowVBK::SetAppQuittingVBK(false);
    EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);
    EXPECT_FALSE(answered);
    QPointer<RunDecisionDialog> alive = dialog;
    dialog->btnReplace()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(OpenWindows<wndErrors>().isEmpty());
}
