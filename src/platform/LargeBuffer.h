#pragma once

#include "platform/WorkPool.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

// Memory for a large buffer (a decoded picture, a JPEG decoder's coefficient arrays) in whole huge pages of its own.
// Fresh memory costs a fault and the kernel's zeroing per page touched, which for a photo can take longer than
// decoding it: a 5120 x 2880 progressive photo's arrays cost about 0.5 s in 4 KiB pages. Huge pages make that one
// fault per 2 MiB, and while work of many pictures is under way (a Reuse lives) a buffer given back is kept a moment
// for the next picture, which then costs neither. A kept buffer is reused or given back: one that cannot serve the
// next request goes before fresh memory is taken.
class LargeBuffer
{
public:
    // While one lives on any thread, buffers given back are kept for reuse; when the last one ends, the kept buffers
    // go back to the system.
    class Reuse
    {
    public:
        Reuse();
        ~Reuse();
        Reuse(const Reuse&) = delete;
        Reuse& operator=(const Reuse&) = delete;
    };

    // Below this size an ordinary allocation does as well.
    static constexpr size_t kThreshold = size_t(2) << 20;
    // The memory a buffer of `bytes` takes: whole huge pages from the threshold on.
    static constexpr qint64 Footprint(qint64 bytes)
    {
        return bytes >= qint64(kThreshold) ? (bytes + qint64(kThreshold) - 1) / qint64(kThreshold) * qint64(kThreshold)
                                           : bytes;
    }
    // What the buffers kept for reuse may take at most.
    static constexpr size_t kKeptBytes = size_t(64) << 20;

    enum class Contents { Any, Zeroed };
    // A buffer of at least `bytes`; null when the system has no memory for it.
    static std::unique_ptr<LargeBuffer> Take(size_t bytes, Contents contents = Contents::Any);
    // Gives the buffer back: kept for reuse, or to the system.
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    uchar* Data() const { return m_data; }

    // Faults in the fresh pages of `bytes` at `data` (a large image's buffer) for writing, so that whoever writes
    // them next does not pay for their zeroing: for another thread to do while the buffer is not yet needed.
    static void Prefault(uchar* data, size_t bytes);

    // Prefault done beside the calling thread by the pool's free threads, in slices from the end of the buffer, so
    // that a writer going from its start meets pages faulted in already; the slices no thread has begun are left
    // to the writer. Ends (waiting for the slices under way) before the buffer goes.
    class PrefaultBeside
    {
    public:
        PrefaultBeside(uchar* data, size_t bytes);
        ~PrefaultBeside();
        PrefaultBeside(const PrefaultBeside&) = delete;
        PrefaultBeside& operator=(const PrefaultBeside&) = delete;

    private:
        std::vector<std::unique_ptr<SideJob>> m_slices;
    };

private:
    LargeBuffer(uchar* data, size_t pages);
    uchar* m_data;
    size_t m_pages;
};
