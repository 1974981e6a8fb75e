#pragma once

#include <QtGlobal>

#include <vector>

// Which images of a batch run may begin their work (import, adjustments, encoding) ahead of the run, and in which
// order. Each image comes with its estimate: the memory its work holds at most, and its cost (how long it takes, as
// a number to compare). Once done, an image holds what it hands the run (its encoded file, or its picture) until the
// run gives it back. No thread of its own: its owner asks it whenever something changes.
//
// Memory: the image the run needs next among those not begun (the first waiting one) is never kept waiting by a
// later one: a later image may begin while the first waiting one waits for memory, but only when it fits now and
// leaves the first waiting one its room once the images before it are done. The first waiting image begins whatever
// its size once nothing before it is held, so a picture larger than the limit is still read.
//
// Order: of the images that may begin, the one with the least slack: the work before it in the list, spread over
// the threads, less its own cost. The image the run needs next comes first, unless a long one further on would
// otherwise end the run, or keep it waiting, alone.
class ReadAheadBudget
{
public:
    // `window`: how far past the image the run takes next an image may begin.
    ReadAheadBudget(int images, qint64 limit, int window, int threads);

    // Image `index`'s estimate is known.
    void SetEstimate(int index, qint64 bytes, qint64 cost);
    bool HasEstimate(int index) const { return m_estimate[size_t(index)] >= 0; }
    // The image to begin now when the run takes `front` next, held at its estimate; -1 when none may begin yet.
    int Begin(int front);
    // A begun image's work is done: it holds `bytes` from now on.
    void Finished(int index, qint64 bytes);
    // The image holds nothing any more.
    void Release(int index) { hold(index, 0); }

    qint64 Held() const { return m_held; }
    qint64 Limit() const { return m_limit; }

private:
    void hold(int index, qint64 bytes);

    const qint64 m_limit;
    const int m_window;
    const int m_threads;
    std::vector<qint64> m_estimate; // -1 until known
    std::vector<qint64> m_cost;
    std::vector<qint64> m_holds;
    std::vector<char> m_begun;
    std::vector<char> m_done;
    qint64 m_held = 0;
    int m_firstWaiting = 0; // no image before it waits to begin
};
