#include "ui/controls/animation/AKCore.h"

#include "foundation/ThreadVBK.h"
#include "platform/ApplicationState.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "ui/controls/animation/AKMoveTask.h"
#include "ui/controls/animation/AKTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace AKCore {

namespace {

// The application's one animation kit, main thread only: its running tasks and the timer that steps them all. The
// application object keeps both, so that they go before the event loop does.
struct Kit
{
    std::vector<std::shared_ptr<AKTask>> tasks;
    QPointer<AKTimer> timer;
};

Kit& kit()
{
    return ApplicationState<Kit>::Of(*QCoreApplication::instance());
}

bool sameItem(const AKTask& a, const AKTask& b)
{
    // A task whose item is gone is never waited on: it is about to complete.
    return a.Item() && a.Item() == b.Item();
}

std::shared_ptr<AKTask> taskAt(const Kit& k, std::size_t i)
{
    std::shared_ptr<AKTask> task = k.tasks[i];
    if (!task)
        throw NilObjectException();
    return task;
}

void framePass(Kit& k)
{
    // The length is read anew: a task that a Started handler runs is reached in this same pass.
    for (std::size_t i = 0; i < k.tasks.size(); ++i) {
        const std::shared_ptr<AKTask> task = taskAt(k, i);
        if (task->ItemGone())
            continue;
        if (!task->HasStarted())
            task->Start();
        const double period = FramePeriod();
        const double now = Clock::Microseconds();
        if (!(now - task->LastFrameTime < period)) {
            task->Perform(false);
            task->LastFrameTime = Clock::Microseconds();
        }
    }
}

void complete(Kit& k, std::size_t n, const std::shared_ptr<AKTask>& task)
{
    if (!task->ItemGone())
        task->Perform(true);
    k.tasks.erase(k.tasks.begin() + std::ptrdiff_t(n));
    if (std::shared_ptr<AKTask> next = task->NextTask())
        Run(next);
    if (task->OnCompleteAction)
        task->OnCompleteAction(task);
}

void completionPass(Kit& k)
{
    // From the end towards the start; tasks that callbacks add lie behind this range and wait for the next tick.
    for (std::size_t n = k.tasks.size(); n-- > 0;) {
        // A callback that spins the event loop may let a nested tick shorten the list.
        if (n >= k.tasks.size())
            continue;
        const std::shared_ptr<AKTask> task = taskAt(k, n);
        if (task->ItemGone() || task->HasCompleted())
            complete(k, n, task);
    }
}

} // namespace

double FramePeriod()
{
    return 1000000.0 / FPS;
}

void Start()
{
    Kit& k = kit();
    if (k.timer)
        return;
    k.timer = new AKTimer(QCoreApplication::instance());
    k.timer->setInterval(10);
    k.timer->setSingleShot(false);
    k.timer->start();
}

void Stop()
{
    Kit& k = kit();
    if (!k.timer)
        return;
    k.timer->stop();
    // Stop usually runs inside the timer's own timeout.
    k.timer->deleteLater();
    k.timer = nullptr;
}

void Run(const std::shared_ptr<AKTask>& task)
{
    if (!task)
        throw NilObjectException();
    Kit& k = kit();
    if (!k.timer)
        Start();
    for (std::size_t i = 0; i < k.tasks.size(); ++i) {
        const std::shared_ptr<AKTask> pending = taskAt(k, i);
        if (sameItem(*pending, *task)) {
            pending->NextTask(task);
            return;
        }
    }
    k.tasks.push_back(task);
}

std::shared_ptr<AKMoveTask> NewMoveTask(QWidget* window)
{
    return std::make_shared<AKMoveTask>(window);
}

void Animate(QWidget* window, const AKRect& rect, double duration, qint32 easing)
{
    const std::shared_ptr<AKMoveTask> task = NewMoveTask(window);
    task->Duration = duration;
    task->NewRect = rect;
    task->EasingMethod = easing;
    Run(task);
}

void Tick()
{
    // Qt cannot carry an exception through its event loop.
    try {
        Kit& k = kit();
        framePass(k);
        completionPass(k);
        if (k.tasks.empty())
            Stop();
    } catch (...) {
        ThreadVBK::HandOverUnhandledException(std::current_exception());
    }
}

const std::vector<std::shared_ptr<AKTask>>& Tasks()
{
    return kit().tasks;
}

AKTimer* AnimTimer()
{
    return kit().timer;
}

} // namespace AKCore
