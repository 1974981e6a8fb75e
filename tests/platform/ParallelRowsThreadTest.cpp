#include "platform/ParallelRows.h"
#include "platform/PictureFixtures.h"
#include "platform/PictureOps.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

TEST(ParallelRows, VisitsEveryRowExactlyOnce)
{
    for (int height : { 0, 1, 7, 1000, 4099 }) {
        std::vector<std::atomic<int>> visits(static_cast<size_t>(height));
        parallelRows(
            height,
            [&](int first, int last) {
                for (int y = first; y < last; ++y)
                    ++visits[size_t(y)];
            },
            100);
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(visits[size_t(y)], 1) << height << " row " << y;
    }
}

TEST(ParallelRows, RethrowsOnTheCallingThread)
{
    EXPECT_THROW(parallelRows(
                     5000,
                     [](int first, int last) {
                         if (first <= 4000 && 4000 < last)
                             throw std::runtime_error("row 4000");
                     },
                     1000),
        std::runtime_error);
}

TEST(ParallelRows, ThreadedFiltersMatchTheSingleRowResult)
{
    // Large enough to be split over threads; each row of the result must equal the same filter run on that row.
    const PictureRef big = PictureFixtures::Pattern(700, 400, true);
    const QImage whole = PictureOps::ResizeImage(big->Image(), 350, 400, PictureOps::Resample::Lanczos3);
    const QImage row
        = PictureOps::ResizeImage(big->Image().copy(0, 123, 700, 1), 350, 1, PictureOps::Resample::Lanczos3);
    EXPECT_EQ(PictureFixtures::Difference(whole.copy(0, 123, 350, 1), row), QString());
    const PictureRef flat = PictureOps::FlattenOnto(*big, Color::RGB(9, 9, 9));
    const PictureRef flatRow
        = PictureOps::FlattenOnto(*PictureOps::TrimWithMaskMBS(*big, 0, 399, 700, 1), Color::RGB(9, 9, 9));
    EXPECT_EQ(PictureFixtures::Difference(flat->Image().copy(0, 399, 700, 1), flatRow->Image()), QString());
}

// Work that is already spread over the cores one item per thread keeps its rows on its own thread, and says so only
// while the scope lives.
TEST(ParallelRows, UnderInlineRowsEveryBandRunsOnTheCallingThread)
{
    const auto threadsUsed = [] {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        parallelRows(
            4000,
            [&](int, int) {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            },
            64 * 1024);
        return threads;
    };
    {
        const InlineRows inlineRows;
        EXPECT_EQ(threadsUsed(), std::set<std::thread::id>({ std::this_thread::get_id() }));
    }
    EXPECT_FALSE(InlineRows::Active());
}
