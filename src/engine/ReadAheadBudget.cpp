#include "engine/ReadAheadBudget.h"

#include <algorithm>

ReadAheadBudget::ReadAheadBudget(int images, qint64 limit, int window)
    : m_limit(limit)
    , m_window(std::max(1, window))
    , m_estimate(size_t(std::max(0, images)), -1)
    , m_holds(size_t(std::max(0, images)), 0)
    , m_begun(size_t(std::max(0, images)), false)
{
}

void ReadAheadBudget::SetEstimate(int index, qint64 bytes)
{
    m_estimate[size_t(index)] = std::max<qint64>(0, bytes);
}

int ReadAheadBudget::Begin(int front)
{
    const int count = int(m_begun.size());
    m_firstWaiting = std::max(m_firstWaiting, front);
    while (m_firstWaiting < count && m_begun[size_t(m_firstWaiting)])
        ++m_firstWaiting;
    const int first = m_firstWaiting;
    const int end = std::min(count, front + m_window);
    if (first >= end || !HasEstimate(first))
        return -1;
    const qint64 firstNeeds = m_estimate[size_t(first)];
    // What the images before the first waiting one hold comes free as the run takes them; what those after it hold
    // stays until the run has taken the first waiting one, so they must leave it its room.
    qint64 heldAfter = 0;
    for (int i = first + 1; i < end; ++i)
        heldAfter += m_holds[size_t(i)];
    int chosen = -1;
    if (m_held + firstNeeds <= m_limit || m_held == heldAfter)
        chosen = first;
    for (int i = first + 1; i < end; ++i) {
        if (m_begun[size_t(i)] || !HasEstimate(i))
            continue;
        const qint64 needs = m_estimate[size_t(i)];
        const bool fits = m_held + needs <= m_limit && heldAfter + needs + firstNeeds <= m_limit;
        if (fits && (chosen < 0 || needs > m_estimate[size_t(chosen)]))
            chosen = i;
    }
    if (chosen >= 0) {
        m_begun[size_t(chosen)] = true;
        Hold(chosen, m_estimate[size_t(chosen)]);
    }
    return chosen;
}

void ReadAheadBudget::Hold(int index, qint64 bytes)
{
    m_held += bytes - m_holds[size_t(index)];
    m_holds[size_t(index)] = bytes;
}
