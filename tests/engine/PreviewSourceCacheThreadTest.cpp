// Overlapping preview workers and the kept source: a second request for the file being read waits for that read,
// and a killed waiter leaves without it.
#include "engine/PreviewSourceCache.h"
#include "foundation/ThreadVBK.h"
#include "platform/FolderItem.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QTest>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A reader held inside its read until released.
struct HeldReader
{
    std::atomic<bool> entered { false };
    std::atomic<bool> release { false };

    PreviewSourceCache::Reader Reader()
    {
        return [this](const QString&) -> std::optional<PreviewSourceCache::Source> {
            entered = true;
            while (!release)
                std::this_thread::yield();
            return PreviewSourceCache::Source { Picture::New(2, 2), 2 };
        };
    }
};

class GetWorker : public ThreadVBK
{
public:
    GetWorker(PreviewSourceCache& cache, FolderItem file)
        : m_cache(cache)
        , m_file(std::move(file))
    {
    }
    std::atomic<bool> got { false };

protected:
    void RunBody() override
    {
        m_cache.Get(m_file, [](const QString&) { return std::optional<PreviewSourceCache::Source>(); });
        got = true;
    }

private:
    PreviewSourceCache& m_cache;
    FolderItem m_file;
};

} // namespace

TEST(PreviewSourceCacheThread, ASecondRequestWaitsForTheReadUnderWay)
{
    TestSupport::TempDir dir;
    ImageFixtures::WriteBytes(dir.file("p.jpg"), "p");
    const FolderItem file(dir.file("p.jpg"));
    PreviewSourceCache cache;
    HeldReader held;
    std::optional<PreviewSourceCache::Source> first;
    std::optional<PreviewSourceCache::Source> second;
    std::thread reader([&] { first = cache.Get(file, held.Reader()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered.load(); }));
    std::thread waiter([&] { second = cache.Get(file, held.Reader()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.Waiting() == 1; }));
    held.release = true;
    reader.join();
    waiter.join();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Image, second->Image);
    EXPECT_EQ(cache.Reads(), 1);
}

TEST(PreviewSourceCacheThread, AKilledWaiterLeavesWhileTheReadGoesOn)
{
    TestSupport::TempDir dir;
    ImageFixtures::WriteBytes(dir.file("p.jpg"), "p");
    const FolderItem file(dir.file("p.jpg"));
    PreviewSourceCache cache;
    HeldReader held;
    std::thread reader([&] { cache.Get(file, held.Reader()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered.load(); }));

    auto worker = std::make_shared<GetWorker>(cache, file);
    worker->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.Waiting() == 1; }));
    worker->Kill();
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->State() == ThreadVBK::NotRunning; }));
    EXPECT_FALSE(worker->got);
    held.release = true;
    reader.join();
    EXPECT_EQ(cache.Reads(), 1);
}
