/*
 * Holds what tasks share: the start time, a guarded pointer to the item and a link to the
 * follow-up task. Each task owns its follower, so a whole chain lives through its first task.
 */
#include "ui/controls/animation/AKTask.h"

#include "foundation/Random.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"

AKTask::AKTask()
{
    // A leading 1 and nine random digits: the largest, 1,999,999,999, still fits Int32.
    qint32 value = 1;
    for (int i = 0; i < 9; ++i)
        value = value * 10 + Rand(0, 9);
    mIdentifier = value;
}

AKTask::AKTask(NoIdentifier)
{
}

AKTask::~AKTask() = default;

void AKTask::Start()
{
    // Set before Started runs, so the subclass already sees HasStarted as true and a valid
    // RunTime.
    pStartTime = Clock::Microseconds();
    Started();
}

double AKTask::StartTime() const
{
    return pStartTime;
}

double AKTask::RunTime() const
{
    return Clock::Microseconds() - pStartTime;
}

bool AKTask::HasStarted() const
{
    // A start time of 0 doubles as the "not started" mark.
    return pStartTime != 0;
}

void AKTask::NextTask(const std::shared_ptr<AKTask>& task)
{
    if (!task)
        return;
    // A task already in the chain must not be appended again: the links would form a ring and this
    // walk would never end.
    AKTask* last = this;
    while (last->pNextTask)
        last = last->pNextTask.get();
    last->pNextTask = task;
}

QObject* AKTask::Item() const
{
    return pItem;
}

std::shared_ptr<AKTask> AKTask::NextTask() const
{
    return pNextTask;
}

void AKTask::Perform(bool)
{
    throw NilObjectException(QStringLiteral("Subclasses of AKTask must override the Perform method."));
}

bool AKTask::HasCompleted()
{
    throw NilObjectException(QStringLiteral("Subclasses of AKTask must override the HasCompleted method."));
}

qint32 AKTask::UniqueID() const
{
    return mIdentifier;
}

bool AKTask::ItemGone() const
{
    // The guarded pointer is null both before an item is set and after it dies; the flag tells the
    // two apart.
    return mHasItem && !pItem;
}

void AKTask::Item(QObject* value)
{
    if (!value)
        throw NilObjectException(QStringLiteral("AKTask must receive a non-nil item to animate."));
    pItem = value;
    mHasItem = true;
}

qint32 AKTask::Rand(qint32 low, qint32 high)
{
    static Random source;
    return source.InRange(low, high);
}
