#pragma once

#include "engine/ThreadProcessImage.h"
#include "job/TWSettings.h"
#include "platform/FolderItem.h"
#include "ui/windows/WindowVBK.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class FoundItemVBK;
class SmartFolderItemVBK;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress sheet of a batch run: starts the processing worker over the sources, copies the status it publishes
// into the controls at each hand-over, opens the question dialog when the worker asks, lets the user cancel and, when
// the run has ended, opens the error log (when anything was logged) and closes. While the run goes on only Cancel or
// quitting closes it. Main thread only.
class wndProgress : public WindowVBK
{
    Q_OBJECT

public:
    wndProgress();
    ~wndProgress() override;

    using Sources = std::vector<std::shared_ptr<SmartFolderItemVBK>>;
    // The main window's "Start Processing": a new sheet on `parent` (shown as its sheet) running the sources with a
    // copy of the settings into the destination folder. The sheet deletes itself when it closes.
    static wndProgress* StartProcessing(
        QWidget* parent, const TWSettings& settings, Sources sources, const FolderItem& destination);
    // The file references of the list's rows, in row order; a row without one gives a null reference, which the run
    // reports as not found. Nothing is looked up here: the run's worker finds the files.
    static Sources SourcesOf(const std::vector<std::shared_ptr<FoundItemVBK>>& rows);

    // Creates the worker (a copy of the settings is its own), starts it and starts polling. Once per sheet.
    void StartThread(const FolderItem& destination, const TWSettings& settings, Sources sources);

    // The worker class of a run; tests put in scripted workers.
    using WorkerFactory = std::function<std::shared_ptr<ThreadProcessImage>()>;
    static WorkerFactory SetWorkerFactory(WorkerFactory factory);

    std::shared_ptr<ThreadProcessImage> xThread;
    QPointer<QWidget> wParent;

    QLabel* lblMessage() const { return m_lblMessage; }
    QProgressBar* progStatus() const { return m_progStatus; }
    QLabel* lblStatus() const { return m_lblStatus; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QTimer* tmrThreadFinished() { return &m_tmrThreadFinished; }
    QLabel* lblTimeRemaining() const { return m_lblTimeRemaining; }
    QLabel* lblTimeSpent() const { return m_lblTimeSpent; }

    void btnCancel_Action();
    void tmrThreadFinished_Action();

signals:
    // The run has ended (done or cancelled) and the sheet has closed; not raised when quitting closes it.
    void Ended();

protected:
    bool CancelClose(bool appQuitting) override;
    void Close() override;

private:
    void CreateControls();
    // One status, from a hand-over or posted meanwhile: each control written only when its value differs.
    void CopyStatus(const RunStatus& status);
    // The worker's own status, while it waits for the sheet.
    void ShowHandedOverStatus(const ThreadProcessImage& worker);
    void OpenDecisionDialog(int reason, const QString& question, bool aboutEarlierOutput);
    void RunEnded();
    // Kills a worker still held and waits (bounded, the event loop turning) until it has left its work.
    void StopWorker();

    QLabel* m_lblMessage = nullptr;
    QProgressBar* m_progStatus = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QTimer m_tmrThreadFinished;
    // What the worker posts between its hand-overs is shown at the throttle's own pace.
    PostedStatusPace m_statusPace;
    QLabel* m_lblTimeRemaining = nullptr;
    QLabel* m_lblTimeSpent = nullptr;
};
