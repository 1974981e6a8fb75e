#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AKTask;

// Called with a task once it has completed.
using AKCompletionDelegate = std::function<void(const std::shared_ptr<AKTask>&)>;

// One animation of one item, run by AKCore's scheduler on the main thread. The base knows its item, its clock and
// what follows it; the frame work and the completion test belong to a subclass (the base's raise).
//
// The item is watched, not owned: a widget dies with its window while a task may still be pending. The scheduler
// completes a task whose item is gone without touching the item.
class AKTask
{
public:
    // Gives the task a random ten-digit identifier.
    AKTask();
    virtual ~AKTask();
    AKTask(const AKTask&) = delete;
    AKTask& operator=(const AKTask&) = delete;

    // The Microseconds reading taken right after the last frame; 0 until the first. Written by the scheduler.
    double LastFrameTime = 0;
    AKCompletionDelegate OnCompleteAction;

    // Sets the start time, then raises Started.
    virtual void Start();
    virtual double StartTime() const;
    // Microseconds since the start (before the start: the clock reading itself).
    virtual double RunTime() const;
    virtual bool HasStarted() const;
    // Appends task at the end of this task's chain; nullptr changes nothing.
    virtual void NextTask(const std::shared_ptr<AKTask>& task);
    virtual QObject* Item() const;
    virtual std::shared_ptr<AKTask> NextTask() const;
    // One frame, or the final one when isLast.
    virtual void Perform(bool isLast);
    virtual bool HasCompleted();
    virtual qint32 UniqueID() const;

    // The item was set and has been destroyed since.
    bool ItemGone() const;

protected:
    // For subclasses that keep the identifier 0.
    struct NoIdentifier
    {
    };
    explicit AKTask(NoIdentifier);

    // Raises NilObjectException for nullptr.
    virtual void Item(QObject* value);
    // Raised by Start, for the subclass.
    virtual void Started() { }

private:
    static qint32 Rand(qint32 low, qint32 high);

    double pStartTime = 0;
    std::shared_ptr<AKTask> pNextTask;
    QPointer<QObject> pItem;
    bool mHasItem = false;
    qint32 mIdentifier = 0;
};
