#pragma once

#include "foundation/ThreadVBK.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <utility>

// The two status lines and the progress that every worker with status shows its owner.
struct WorkerStatus
{
    QString LastMajorStatus;
    QString LastMinorStatus;
    int ProgressMaximum = 0; // 0: no measured extent
    int ProgressValue = 0;
};

// A worker whose status is one value of its own type (WorkerStatus, or a struct that adds to it). The owner reads
// `Status` at a hand-over, while the worker waits; between hand-overs it reads the newest value the worker posted
// (PostedStatus), at any time and at its own pace (PostedStatusPace), so that an update the throttle dropped is shown
// all the same, however long the worker then goes without a hand-over. The worker posts `Status` at every
// RequestGUIUpdate, and a value of its own making wherever else it has news while it works or waits.
template <class StatusType> class StatusThreadVBK : public ThreadVBK
{
public:
    // Written by the worker while it runs, read by the owner while it waits.
    StatusType Status;

    // Owner side, at any time: the status the worker posted last (null before its first post), and its number, one
    // more at each post (0 before the first).
    std::shared_ptr<const StatusType> PostedStatus(quint64* number = nullptr) const
    {
        std::lock_guard lock(m_statusMutex);
        if (number)
            *number = m_postedStatusNumber;
        return m_postedStatus;
    }

protected:
    void PostStatus() override { PostStatus(Status); }
    void PostStatus(StatusType status)
    {
        auto posted = std::make_shared<const StatusType>(std::move(status));
        std::lock_guard lock(m_statusMutex);
        m_postedStatus = std::move(posted);
        ++m_postedStatusNumber;
    }

private:
    mutable std::mutex m_statusMutex;
    std::shared_ptr<const StatusType> m_postedStatus; // guarded by m_statusMutex
    quint64 m_postedStatusNumber = 0; // guarded by m_statusMutex
};

// An owner's pace for showing what a worker posts between its hand-overs: the newest posted status is due once it is
// newer than what was shown last and more than the throttle's period has passed since then, so that the owner shows
// status at the throttle's own rate, and an update the worker's throttle dropped at most that period late. Main
// thread only, like the owner.
class PostedStatusPace
{
public:
    // The owner has just shown the worker's status at a hand-over (the worker waits).
    template <class StatusType> void HandedOver(const StatusThreadVBK<StatusType>& worker)
    {
        quint64 number = 0;
        worker.PostedStatus(&number);
        Shown(number);
    }
    // The worker's newest posted status when it is due; it counts as shown from now on. Null when none is due.
    template <class StatusType> std::shared_ptr<const StatusType> Due(const StatusThreadVBK<StatusType>& worker)
    {
        quint64 number = 0;
        std::shared_ptr<const StatusType> status = worker.PostedStatus(&number);
        return status && IsDue(number) ? status : nullptr;
    }

private:
    void Shown(quint64 number);
    // Whether the post of that number is due; when it is, it counts as shown.
    bool IsDue(quint64 number);

    quint64 m_shown = 0;
    double m_shownAtMicroseconds = 0;
};
