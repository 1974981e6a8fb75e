#include "platform/LargeBuffer.h"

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
