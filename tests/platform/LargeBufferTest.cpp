#include "platform/LargeBuffer.h"
#include "support/PeakMemory.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

bool allZero(const uchar* data, size_t bytes)
{
    return std::all_of(data, data + bytes, [](uchar b) { return b == 0; });
}

} // namespace

// Within a Reuse, a buffer given back serves the next one of its size or smaller, as it was left unless zeroed
// contents are asked for; without one, and after the last one ends, memory goes back and comes fresh.
TEST(LargeBuffer, BuffersGivenBackServeTheNextWithinAReuse)
{
    constexpr size_t kBytes = size_t(3) << 20;
    uchar* first = nullptr;
    {
        const LargeBuffer::Reuse reuse;
        std::unique_ptr<LargeBuffer> buffer = LargeBuffer::Take(kBytes);
        ASSERT_TRUE(buffer);
        EXPECT_TRUE(allZero(buffer->Data(), kBytes)); // fresh pages
        first = buffer->Data();
        std::memset(first, 0xAB, kBytes);
        buffer.reset();

        buffer = LargeBuffer::Take(kBytes - 100);
        EXPECT_EQ(buffer->Data(), first);
        EXPECT_EQ(buffer->Data()[kBytes - 101], 0xAB);
        buffer.reset();

        buffer = LargeBuffer::Take(kBytes, LargeBuffer::Contents::Zeroed);
        EXPECT_EQ(buffer->Data(), first);
        EXPECT_TRUE(allZero(buffer->Data(), kBytes));
        std::memset(first, 0xAB, kBytes);
    }
    const std::unique_ptr<LargeBuffer> after = LargeBuffer::Take(kBytes);
    EXPECT_TRUE(allZero(after->Data(), kBytes));
}

// A kept buffer that cannot serve the next request goes back before fresh memory comes, so keeping never adds to
// what the process holds.
TEST(LargeBuffer, AKeptBufferTooSmallForTheNextGoesBeforeFreshMemoryComes)
{
    constexpr size_t kMiB = size_t(1) << 20;
    const LargeBuffer::Reuse reuse;
    std::unique_ptr<LargeBuffer> kept = LargeBuffer::Take(40 * kMiB);
    ASSERT_TRUE(kept);
    std::memset(kept->Data(), 1, 40 * kMiB);
    kept.reset();
    const qint64 base = PeakMemory::Reset();
    const std::unique_ptr<LargeBuffer> larger = LargeBuffer::Take(60 * kMiB);
    ASSERT_TRUE(larger);
    std::memset(larger->Data(), 1, 60 * kMiB);
    // 60 MiB more, less the 40 given back; had they been kept, the whole 60 more.
    EXPECT_LT(PeakMemory::GrowthKiB(base), qint64(40) * 1024);
}
