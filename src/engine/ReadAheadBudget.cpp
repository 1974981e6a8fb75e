#include "engine/ReadAheadBudget.h"

#include <algorithm>

ReadAheadBudget::ReadAheadBudget(int images, qint64 limit, int window, int threads)
    : m_limit(limit)
    , m_window(std::max(1, window))
    , m_threads(std::max(1, threads))
    , m_estimate(size_t(std::max(0, images)), -1)
    , m_cost(size_t(std::max(0, images)), 0)
    , m_holds(size_t(std::max(0, images)), 0)
    , m_begun(size_t(std::max(0, images)), false)
    , m_done(size_t(std::max(0, images)), false)
{
}

void ReadAheadBudget::SetEstimate(int index, qint64 bytes, qint64 cost)
{
    m_estimate[size_t(index)] = std::max<qint64>(0, bytes);
    m_cost[size_t(index)] = std::max<qint64>(0, cost);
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
    qint64 chosenSlack = 0;
    qint64 workBefore = 0; // of the images from the run's next on that are not done, spread over the threads
    for (int i = front; i < end; ++i) {
        const qint64 cost = m_cost[size_t(i)];
        const bool waiting = !m_begun[size_t(i)] && HasEstimate(i);
        if (waiting) {
            const qint64 needs = m_estimate[size_t(i)];
            const bool fits = i == first ? m_held + needs <= m_limit || m_held == heldAfter
                                         : m_held + needs <= m_limit && heldAfter + needs + firstNeeds <= m_limit;
            const qint64 slack = workBefore / m_threads - cost;
            if (fits && (chosen < 0 || slack < chosenSlack)) {
                chosen = i;
                chosenSlack = slack;
            }
        }
        if (!m_done[size_t(i)])
            workBefore += cost;
    }
    if (chosen >= 0) {
        m_begun[size_t(chosen)] = true;
        hold(chosen, m_estimate[size_t(chosen)]);
    }
    return chosen;
}

void ReadAheadBudget::Finished(int index, qint64 bytes)
{
    m_done[size_t(index)] = true;
    hold(index, bytes);
}

void ReadAheadBudget::hold(int index, qint64 bytes)
{
    m_held += bytes - m_holds[size_t(index)];
    m_holds[size_t(index)] = bytes;
}
