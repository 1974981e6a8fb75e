// The sheet's side of the run: the 10 ms poll of the worker (its hand-overs, and what it posts between them), Cancel
// and the close.
#include "run/wndProgress.h"

#include "foundation/WorkerEndWait.h"
#include "run/wndErrors.h"
#include "run/wndThreadReadError.h"
#include "run/wndThreadSameNameError.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

void setText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void setShown(QWidget* control, bool shown)
{
    if (control->isHidden() == shown)
        control->setVisible(shown);
}

} // namespace

void wndProgress::tmrThreadFinished_Action()
{
    if (!xThread) {
        m_tmrThreadFinished.stop();
        return;
    }
    ThreadProcessImage& worker = *xThread;
    const int state = worker.State();
    if (state == ThreadVBK::Suspended && worker.WaitsForOwner()) {
        switch (worker.SuspendReason()) {
        case -1:
            ShowHandedOverStatus(worker);
            worker.SetSuspendReasonFinished(true);
            worker.Resume();
            break;
        case 2:
        case 3:
            m_tmrThreadFinished.stop();
            // The question is about the image in hand, which the throttle may have kept from the sheet so far; the
            // sheet stays as it is for as long as the question is up.
            ShowHandedOverStatus(worker);
            OpenDecisionDialog(worker.SuspendReason(), worker.SleepMessage, worker.SleepTakenIsEarlierOutput);
            break;
        default:
            break;
        }
    } else if (state == ThreadVBK::NotRunning) {
        RunEnded();
    } else if (const std::shared_ptr<const RunStatus> posted = m_statusPace.Due(worker)) {
        // The worker works or waits between hand-overs: what it posted since the last one, the throttle's dropped
        // updates included.
        CopyStatus(*posted);
    }
}

void wndProgress::ShowHandedOverStatus(const ThreadProcessImage& worker)
{
    CopyStatus(worker.Status);
    m_statusPace.HandedOver(worker);
}

void wndProgress::CopyStatus(const RunStatus& status)
{
    setText(m_lblMessage, status.LastMajorStatus);
    setText(m_lblStatus, status.LastMinorStatus);
    setText(m_lblTimeRemaining, status.ProgressTimeRemaining);
    setText(m_lblTimeSpent, status.ProgressTimeElapsed);
    // The maximum first: the bar ignores a value outside its range.
    if (m_progStatus->maximum() != status.ProgressMaximum)
        m_progStatus->setMaximum(status.ProgressMaximum);
    if (m_progStatus->value() != status.ProgressValue)
        m_progStatus->setValue(status.ProgressValue);
    setShown(m_lblTimeRemaining, status.ProgressShowRemaining);
    setShown(m_lblTimeSpent, status.ProgressShowRemaining);
}

void wndProgress::OpenDecisionDialog(int reason, const QString& question, bool aboutEarlierOutput)
{
    RunDecisionDialog* dialog = nullptr;
    if (reason == 2) {
        auto* sameName = new wndThreadSameNameError();
        if (aboutEarlierOutput)
            sameName->AboutEarlierOutput();
        dialog = sameName;
    } else {
        dialog = new wndThreadReadError();
    }
    dialog->lblBigInfo()->setText(question);
    dialog->wParent = this;
    dialog->StayWithVBK(this);
    dialog->Show(true);
}

void wndProgress::RunEnded()
{
    m_tmrThreadFinished.stop();
    // The worker has left its body; its list is read here only.
    const QStringList errors = xThread->ErrorMessages;
    if (!errors.isEmpty()) {
        auto* log = new wndErrors();
        log->AddErrors(errors);
        log->ShowOver(wParent);
    }
    xThread.reset();
    close();
    emit Ended();
}

void wndProgress::btnCancel_Action()
{
    m_btnCancel->setEnabled(false);
    if (xThread)
        xThread->AskedToStop = true;
    else
        close();
}

// Only Cancel stops a run: a close request from the desktop (a close button, Alt+F4) would leave a half-filled folder
// that looks finished. Quitting still closes the sheet, and its close ends the worker.
bool wndProgress::CancelClose(bool appQuitting)
{
    return xThread && !appQuitting;
}

void wndProgress::Close()
{
    StopWorker();
}

void wndProgress::StopWorker()
{
    m_tmrThreadFinished.stop();
    if (!xThread)
        return;
    // A waiting worker is woken to unwind, a running one stops at its next check point; either way its temporary
    // file is gone once it has left its body.
    xThread->Kill();
    WorkerEndWait::WaitUntilEnded({ xThread });
    xThread.reset();
}
