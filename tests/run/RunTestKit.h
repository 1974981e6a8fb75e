#pragma once

#include "run/RunDecisionDialog.h"
#include "run/wndErrors.h"
#include "run/wndProgress.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <memory>

// The run windows as a test drives them: scripted workers in place of the processing run, and finders for the
// windows that the sheet opens on its own.
namespace RunTestKit {

// A processing worker whose run body is the test's script (on the worker's thread).
class ScriptedWorker : public ThreadProcessImage
{
public:
    std::function<void(ScriptedWorker&)> Script;
    // The script plays the worker's side of the handshake.
    using ThreadProcessImage::SuspendForReason;

protected:
    void RunBody() override
    {
        if (Script)
            Script(*this);
    }
};

// Sheets started while this lives run `script` in place of the processing run.
class ScriptedRuns
{
public:
    explicit ScriptedRuns(std::function<void(ScriptedWorker&)> script)
        : m_previous(wndProgress::SetWorkerFactory([script] {
            auto worker = std::make_shared<ScriptedWorker>();
            worker->Script = script;
            return worker;
        }))
    {
    }
    ~ScriptedRuns() { wndProgress::SetWorkerFactory(std::move(m_previous)); }

private:
    wndProgress::WorkerFactory m_previous;
};

// The open top-level windows of a class, oldest first.
template <class T> QList<T*> OpenWindows()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(w); window && window->isVisible())
            found.append(window);
    }
    return found;
}

// Waits for the one open window of a class; nullptr when none came.
template <class T> [[nodiscard]] T* WaitForWindow(int timeoutMs = TestSupport::kHangGuardMs)
{
    T* window = nullptr;
    // The caller fails on a null window, naming it.
    (void)GuiTestKit::WaitFor(
        [&] {
            const QList<T*> open = OpenWindows<T>();
            window = open.size() == 1 ? open.front() : nullptr;
            return window != nullptr;
        },
        timeoutMs);
    return window;
}

// Closes every run window a test left open, answered dialogs and logs included, as quitting does (a sheet refuses
// any other close while its run goes on).
inline void CloseRunWindows()
{
    for (RunDecisionDialog* dialog : OpenWindows<RunDecisionDialog>()) {
        dialog->AllowClose = true;
        dialog->close();
    }
    for (wndErrors* log : OpenWindows<wndErrors>())
        log->close();
    WindowVBK::SetAppQuittingVBK(true);
    for (wndProgress* sheet : OpenWindows<wndProgress>())
        sheet->close();
    WindowVBK::SetAppQuittingVBK(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace RunTestKit
