/*
 * Paces status display by remembering the number and time of the post shown last.
 */
#include "foundation/StatusThreadVBK.h"

#include "platform/Clock.h"

void PostedStatusPace::Shown(quint64 number)
{
    m_shown = number;
    m_shownAtMicroseconds = Clock::Microseconds();
}

bool PostedStatusPace::IsDue(quint64 number)
{
    const double now = Clock::Microseconds();
    // Exactly one period is not enough: after a showing at 1,000,000 us, a new post is still not
    // due at 1,250,000.
    if (number == m_shown || !(m_shownAtMicroseconds + ThreadVBK::kGUIUpdateMicroseconds < now))
        return false;
    m_shown = number;
    m_shownAtMicroseconds = now;
    return true;
}
