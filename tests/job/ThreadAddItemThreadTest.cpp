// The intake threads on real OS threads with the owner's poller: items cross only while their thread waits.
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "files/SmartFolderItemVBK.h"
#include "foundation/ThreadPoller.h"
#include "graphics/PictureVBK.h"
#include "job/FoundItemVBK.h"
#include "job/ThreadAddItem.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ImageFixtures;

namespace {

void folderOfPngs(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        WritePng(QStringLiteral("%1/%2.png").arg(folder).arg(i, 3, 10, QLatin1Char('0')), Pattern(24, 16));
}

} // namespace

// Five dropped folders, at most four threads at a time: every item reaches the owner once, in walk order, each
// taken while its thread is suspended with reason -1.
TEST(ThreadAddItemThreads, TheOwnerTakesEachBatchWhileItsThreadWaits)
{
    TestSupport::TempDir dir;
    std::vector<std::shared_ptr<ThreadAddItem>> intakes;
    for (int f = 0; f < 5; ++f) {
        const QString folder = dir.file(QStringLiteral("drop%1").arg(f));
        folderOfPngs(folder, 4);
        folderOfPngs(folder + "/sub", 3);
        intakes.push_back(ThreadAddItem::SetUp(FolderItem(folder)));
    }

    ThreadPoller poller(1);
    poller.StartLimit = 4;
    std::map<const ThreadVBK*, std::vector<std::string>> taken;
    int mostAlive = 0;
    bool allEnded = false;
    poller.Reason = [&](ThreadVBK& worker) {
        auto& intake = static_cast<ThreadAddItem&>(worker);
        EXPECT_EQ(intake.State(), ThreadVBK::Suspended);
        EXPECT_EQ(intake.SuspendReason(), -1);
        EXPECT_FALSE(intake.Fresh());
        const QDir base(QFileInfo(intake.StartItem.NativePath()).canonicalFilePath());
        for (const auto& item : intake.FoundItems) {
            EXPECT_TRUE(item->Preview && item->Preview->Size2x().width() == 64);
            taken[&worker].push_back(base.relativeFilePath(item->Item->GetFile().NativePath()).toStdString());
        }
        intake.FoundItems.clear();
        int alive = 0;
        for (const auto& w : poller.Started())
            alive += w->State() != ThreadVBK::NotRunning;
        mostAlive = std::max(mostAlive, alive);
        return true;
    };
    poller.AllEnded = [&] { allEnded = true; };
    EXPECT_TRUE(intakes[0]->Fresh());
    EXPECT_EQ(intakes[0]->Priority, 1);
    for (const auto& intake : intakes)
        poller.Track(intake);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded; }, TestSupport::kHangGuardMs));

    const std::vector<std::string> expected
        = { "000.png", "001.png", "002.png", "003.png", "sub/000.png", "sub/001.png", "sub/002.png" };
    for (const auto& intake : intakes) {
        EXPECT_TRUE(intake->Finished());
        EXPECT_TRUE(intake->FoundItems.isEmpty());
        EXPECT_EQ(taken[intake.get()], expected);
    }
    EXPECT_LE(mostAlive, 4);
}

// The owner closing mid-walk: the thread unwinds at its next check point and hands nothing more over.
TEST(ThreadAddItemThreads, AKilledWalkStopsAndIsJoined)
{
    TestSupport::TempDir dir;
    folderOfPngs(dir.path(), 120);
    auto intake = ThreadAddItem::SetUp(FolderItem(dir.path()));
    ThreadPoller poller(1);
    int handOvers = 0;
    poller.Reason = [&](ThreadVBK& worker) {
        ++handOvers;
        static_cast<ThreadAddItem&>(worker).FoundItems.clear();
        return false; // left waiting, as behind a dialog
    };
    poller.Track(intake);
    intake->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handOvers > 0; }, TestSupport::kHangGuardMs));
    // Every tick asks again while the worker waits unanswered; none may come once it is killed.
    poller.KillAll();
    const int atKill = handOvers;
    ASSERT_TRUE(QTest::qWaitFor([&] { return intake->State() == ThreadVBK::NotRunning; }, TestSupport::kHangGuardMs))
        << "the killed intake never ends";
    ThreadVBK::JoinAll();
    for (int tick = 0; tick < 3; ++tick)
        poller.Tick();
    EXPECT_EQ(handOvers, atKill);
    EXPECT_TRUE(intake->Killed());
    EXPECT_FALSE(intake->Finished());
}

// Files are made side by side: a slow first file does not let the quick ones after it overtake it.
TEST(ThreadAddItemThreads, ItemsKeepTheWalkOrderWhenLaterFilesFinishFirst)
{
    TestSupport::TempDir dir;
    WritePng(dir.file("000.png"), Pattern(2400, 1600));
    for (int i = 1; i < 12; ++i)
        WritePng(dir.file(QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0'))), Pattern(8, 8));
    auto intake = ThreadAddItem::SetUp(FolderItem(dir.path()));
    ThreadPoller poller(1);
    std::vector<QString> names;
    poller.Reason = [&](ThreadVBK&) {
        for (const auto& item : intake->FoundItems)
            names.push_back(QFileInfo(item->Item->GetFile().NativePath()).fileName());
        intake->FoundItems.clear();
        return true;
    };
    poller.Track(intake);
    intake->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return poller.Count() == 0; }, TestSupport::kHangGuardMs));
    ASSERT_EQ(names.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(names[size_t(i)], QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')));
}
