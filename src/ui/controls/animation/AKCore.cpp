#include "ui/controls/animation/AKCore.h"

#include "foundation/ThreadVBK.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "ui/controls/animation/AKMoveTask.h"
#include "ui/controls/animation/AKTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace AKCore {

namespace {

// The application's one animation kit, main thread only: its running tasks and the timer that steps them all,
// owned by the application object so that it goes before the event loop does.
struct Kit
{
    std::vector<std::shared_ptr<AKTask>> tasks;
    QPointer<AKTimer> timer;
};
Kit g_kit;

bool sameItem(const AKTask& a, const AKTask& b)
{
    // A task whose item is gone is never waited on: it is about to complete.
    return a.Item() && a.Item() == b.Item();
}

std::shared_ptr<AKTask> taskAt(std::size_t i)
{
    std::shared_ptr<AKTask> task = g_kit.tasks[i];
    if (!task)
        throw NilObjectException();
    return task;
}

void framePass()
{
    // The length is read anew: a task that a Started handler runs is reached in this same pass.
    for (std::size_t i = 0; i < g_kit.tasks.size(); ++i) {
        const std::shared_ptr<AKTask> task = taskAt(i);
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

void complete(std::size_t n, const std::shared_ptr<AKTask>& task)
{
    if (!task->ItemGone())
        task->Perform(true);
    g_kit.tasks.erase(g_kit.tasks.begin() + std::ptrdiff_t(n));
    if (std::shared_ptr<AKTask> next = task->NextTask())
        Run(next);
    if (task->OnCompleteAction)
        task->OnCompleteAction(task);
}

void completionPass()
{
    // From the end towards the start; tasks that callbacks add lie behind this range and wait for the next tick.
    for (std::size_t n = g_kit.tasks.size(); n-- > 0;) {
        // A callback that spins the event loop may let a nested tick shorten the list.
        if (n >= g_kit.tasks.size())
            continue;
        const std::shared_ptr<AKTask> task = taskAt(n);
        if (task->ItemGone() || task->HasCompleted())
            complete(n, task);
    }
}

} // namespace

double FramePeriod()
{
    return 1000000.0 / FPS;
}

void Start()
{
    if (g_kit.timer)
        return;
    g_kit.timer = new AKTimer(QCoreApplication::instance());
    g_kit.timer->setInterval(10);
    g_kit.timer->setSingleShot(false);
    g_kit.timer->start();
}

void Stop()
{
    if (!g_kit.timer)
        return;
    g_kit.timer->stop();
    // Stop usually runs inside the timer's own timeout.
    g_kit.timer->deleteLater();
    g_kit.timer = nullptr;
}

void Run(const std::shared_ptr<AKTask>& task)
{
    if (!task)
        throw NilObjectException();
    if (!g_kit.timer)
        Start();
    for (std::size_t i = 0; i < g_kit.tasks.size(); ++i) {
        const std::shared_ptr<AKTask> pending = taskAt(i);
        if (sameItem(*pending, *task)) {
            pending->NextTask(task);
            return;
        }
    }
    g_kit.tasks.push_back(task);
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
        framePass();
        completionPass();
        if (g_kit.tasks.empty())
            Stop();
    } catch (...) {
        ThreadVBK::HandOverUnhandledException(std::current_exception());
    }
}

const std::vector<std::shared_ptr<AKTask>>& Tasks()
{
    return g_kit.tasks;
}

AKTimer* AnimTimer()
{
    return g_kit.timer;
}

} // namespace AKCore
