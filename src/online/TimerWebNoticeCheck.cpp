/*
 * Runs the notice check on each timeout; the constructor does not start the timer.
 */
#include "online/TimerWebNoticeCheck.h"

#include "online/OnlineServices.h"

TimerWebNoticeCheck::TimerWebNoticeCheck(QObject* parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [] { OnlineServices::CheckForWebNotices(); });
}
