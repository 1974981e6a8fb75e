// Overlapping preview workers and the kept source: a second request for the file being read waits for that read, a
// killed waiter leaves without it, and a read stops part-way only once its file is no longer wanted.
#include "engine/PreviewSourceCache.h"
#include "foundation/ThreadVBK.h"
#include "platform/FolderItem.h"
#include "platform/Interruption.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A reader held inside its read until released, asking between its rows whether to stop, as a decoder does. The
// reads share the gate, so that a read still under way when the test has ended finds it open.
struct HeldReader
{
    const std::shared_ptr<TestSupport::Gate> release = std::make_shared<TestSupport::Gate>("the held read's end");

    bool Entered() const { return release->Arrived() > 0; }
    PreviewSourceCache::Reader Reader()
    {
        return [gate = release](const QString&) -> std::optional<PreviewSourceCache::Source> {
            gate->Wait(Interruption::Point);
            return PreviewSourceCache::Source { Picture::New(2, 2), 2 };
        };
    }
};

std::optional<PreviewSourceCache::Source> readNothing(const QString&)
{
    return std::nullopt;
}

class GetWorker : public ThreadVBK
{
public:
    GetWorker(PreviewSourceCache& cache, FolderItem file, PreviewSourceCache::Reader reader = readNothing)
        : m_cache(cache)
        , m_file(std::move(file))
        , m_reader(std::move(reader))
    {
    }
    std::atomic<bool> got { false };

protected:
    void RunBody() override
    {
        m_cache.Get(m_file, m_reader);
        got = true;
    }

private:
    PreviewSourceCache& m_cache;
    FolderItem m_file;
    PreviewSourceCache::Reader m_reader;
};

// One image file and the cache that keeps its source.
class PreviewSourceCacheThread : public ::testing::Test
{
protected:
    PreviewSourceCacheThread() { ImageFixtures::WriteBytes(dir.file("p.jpg"), "p"); }
    // No worker of a test outlives the cache it reads: the test's gates are open by now, so each ends.
    void TearDown() override { ThreadVBK::JoinAll(); }

    TestSupport::TempDir dir;
    const FolderItem file { dir.file("p.jpg") };
    PreviewSourceCache cache;
};

} // namespace

TEST_F(PreviewSourceCacheThread, ASecondRequestWaitsForTheReadUnderWay)
{
    HeldReader held;
    std::optional<PreviewSourceCache::Source> first;
    std::optional<PreviewSourceCache::Source> second;
    std::jthread reader;
    std::jthread waiter;
    const TestSupport::OpenAtEnd readEnds(*held.release);
    reader = std::jthread([&] { first = cache.Get(file, held.Reader()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Entered(); }, TestSupport::kHangGuardMs));
    waiter = std::jthread([&] { second = cache.Get(file, held.Reader()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.Waiting() == 1; }, TestSupport::kHangGuardMs));
    held.release->Open();
    reader.join();
    waiter.join();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Image, second->Image);
    EXPECT_EQ(cache.Reads(), 1);
}

TEST_F(PreviewSourceCacheThread, AKilledWaiterLeavesWhileTheReadGoesOn)
{
    HeldReader held;
    std::jthread reader;
    const TestSupport::OpenAtEnd readEnds(*held.release);
    reader = std::jthread([&] { cache.Get(file, held.Reader()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Entered(); }, TestSupport::kHangGuardMs));

    auto worker = std::make_shared<GetWorker>(cache, file);
    worker->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.Waiting() == 1; }, TestSupport::kHangGuardMs));
    worker->Kill();
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->State() == ThreadVBK::NotRunning; }, TestSupport::kHangGuardMs));
    EXPECT_FALSE(worker->got);
    held.release->Open();
    reader.join();
    EXPECT_EQ(cache.Reads(), 1);
}

TEST_F(PreviewSourceCacheThread, AKilledRendersReadGoesOnForTheNextRenderOfTheSameImage)
{
    HeldReader held;
    const TestSupport::OpenAtEnd readEnds(*held.release);
    auto killed = std::make_shared<GetWorker>(cache, file, held.Reader());
    killed->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Entered(); }, TestSupport::kHangGuardMs));
    killed->Kill();
    held.release->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return killed->State() == ThreadVBK::NotRunning; }, TestSupport::kHangGuardMs));
    EXPECT_TRUE(killed->got) << "the read finished although its worker was killed";
    EXPECT_TRUE(cache.Get(file, readNothing)); // kept
    EXPECT_EQ(cache.Reads(), 1);
}

TEST_F(PreviewSourceCacheThread, AReadStopsOnceAnotherFileIsWantedOrTheSourceIsLetGo)
{
    ImageFixtures::WriteBytes(dir.file("q.jpg"), "q");
    for (const bool clear : { false, true }) {
        HeldReader held;
        const TestSupport::OpenAtEnd readEnds(*held.release);
        auto reading = std::make_shared<GetWorker>(cache, file, held.Reader());
        reading->Run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Entered(); }, TestSupport::kHangGuardMs));
        if (clear)
            cache.Clear();
        else
            EXPECT_FALSE(cache.Get(FolderItem(dir.file("q.jpg")), readNothing));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return reading->State() == ThreadVBK::NotRunning; }, TestSupport::kHangGuardMs))
            << clear;
        EXPECT_FALSE(reading->got) << clear;
    }
}
