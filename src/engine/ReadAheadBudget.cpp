#include "engine/ReadAheadBudget.h"

#include "platform/Interruption.h"

ReadAheadBudget::ReadAheadBudget(qint64 limit)
    : m_limit(limit)
{
}

bool ReadAheadBudget::Fits(int order, qint64 bytes) const
{
    return order == m_nextOrder && (m_held == 0 || m_held + bytes <= m_limit);
}

void ReadAheadBudget::Hold(qint64 bytes)
{
    m_held += bytes;
    ++m_nextOrder;
    m_changed.notify_all();
}

bool ReadAheadBudget::TryTake(int order, qint64 bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_closed || !Fits(order, bytes))
        return false;
    Hold(bytes);
    return true;
}

bool ReadAheadBudget::Take(int order, qint64 bytes)
{
    // A kill of the work this wait belongs to wakes it at once.
    const Interruption::OnRequest wake([this] {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closed || Fits(order, bytes) || Interruption::Requested(); });
    if (m_closed || !Fits(order, bytes))
        return false;
    Hold(bytes);
    return true;
}

void ReadAheadBudget::Change(qint64 delta)
{
    {
        std::lock_guard lock(m_mutex);
        m_held += delta;
    }
    m_changed.notify_all();
}

void ReadAheadBudget::Close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}
