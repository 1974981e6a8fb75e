#include "graphics/ThumbnailStore.h"

#include "ThumbnailBlobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

// The intake's threads keep thumbnails while the window reads and releases others and a pool thread gives their
// blocks back: no thumbnail is written over another or punched out while kept, and once all are released the file
// is empty.
TEST(ThumbnailStore, ThreadsKeepingReadingAndReleasingAtOnceLeaveEveryKeptThumbnailWhole)
{
    const auto store = std::make_shared<ThumbnailStore>();
    constexpr int kThreads = 4, kEach = 300;
    std::atomic<int> damaged { 0 }, refused { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::pair<qint64, int>> kept; // offset, blob index
            for (int i = 0; i < kEach; ++i) {
                const int index = t * kEach + i;
                const qint64 offset = store->Append(blob(index));
                if (offset < 0) {
                    ++refused;
                    continue;
                }
                kept.emplace_back(offset, index);
                // Every third step the oldest half goes, so that new thumbnails take released space.
                if (i % 3 == 2) {
                    for (const auto& [at, which] : kept)
                        if (store->Read(at, int(blob(which).size())) != blob(which))
                            ++damaged;
                    const auto half = kept.begin() + qsizetype(kept.size() / 2);
                    for (auto entry = kept.begin(); entry != half; ++entry)
                        store->Release(entry->first, int(blob(entry->second).size()));
                    kept.erase(kept.begin(), half);
                }
            }
            for (const auto& [at, which] : kept) {
                if (store->Read(at, int(blob(which).size())) != blob(which))
                    ++damaged;
                store->Release(at, int(blob(which).size()));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(damaged, 0);
    ASSERT_TRUE(givenBack(*store));
    EXPECT_EQ(store->Measure().size, 0);
    EXPECT_EQ(store->Measure().allocated, 0);
}
