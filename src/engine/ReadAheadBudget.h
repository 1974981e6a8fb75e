#pragma once

#include <QtGlobal>

#include <vector>

// Which images of a batch run may begin their work (import, adjustments, encoding) ahead of the run, by the memory
// each will hold. An image's estimate is what its work holds at most; once done, it holds what it hands the run
// (its encoded file, or its picture) until the run gives it back. No thread of its own: its owner asks it whenever
// something changes.
//
// The image the run needs next among those not begun (the first waiting one) is never kept waiting by a later one:
// a later image may begin while the first waiting one waits for memory, but only when it fits now and leaves the
// first waiting one its room once the images before it are done. Among the images that may begin, the largest
// comes first, so that the longest works do not end the run alone; and the first waiting image begins whatever its
// size once nothing before it is held, so a picture larger than the limit is still read.
class ReadAheadBudget
{
public:
    // `window`: how far past the image the run takes next an image may begin.
    ReadAheadBudget(int images, qint64 limit, int window);

    // Image `index`'s estimate is known.
    void SetEstimate(int index, qint64 bytes);
    bool HasEstimate(int index) const { return m_estimate[size_t(index)] >= 0; }
    // The image to begin now when the run takes `front` next, held at its estimate; -1 when none may begin yet.
    int Begin(int front);
    // What a begun image holds from now on.
    void Hold(int index, qint64 bytes);
    // The image holds nothing any more.
    void Release(int index) { Hold(index, 0); }

    qint64 Held() const { return m_held; }
    qint64 Limit() const { return m_limit; }

private:
    const qint64 m_limit;
    const int m_window;
    std::vector<qint64> m_estimate; // -1 until known
    std::vector<qint64> m_holds;
    std::vector<bool> m_begun;
    qint64 m_held = 0;
    int m_firstWaiting = 0; // no image before it waits to begin
};
