#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// The memory that the imports a batch run reads ahead may hold at once: every decode's buffers (a progressive
// JPEG's coefficient arrays too) while it runs, its picture until the run is done with it. Imports take their share
// in list order, each after the one before it, so the image the run needs next never waits for one after it; an
// import that finds nothing held takes its share whatever its size, so a large picture is still read.
class ReadAheadBudget
{
public:
    explicit ReadAheadBudget(qint64 limit);

    // Holds `bytes` for import `order` (0, 1, 2... as the imports were given) when it is that import's turn and they
    // fit; false, holding nothing, otherwise.
    bool TryTake(int order, qint64 bytes);
    // Waits until TryTake holds them. False, holding nothing, when the budget was closed or the waiting thread's work
    // interrupted.
    bool Take(int order, qint64 bytes);
    // Changes what an import holds by `delta` (negative when it gives memory back).
    void Change(qint64 delta);
    // Lets every waiting import go without its share: the run is ending.
    void Close();

private:
    bool Fits(int order, qint64 bytes) const;
    void Hold(qint64 bytes);

    const qint64 m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_held = 0;
    int m_nextOrder = 0;
    bool m_closed = false;
};
