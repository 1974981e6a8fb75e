// A large progressive JPEG read side by side (its components' scans on several threads) gives the pixels of a read on
// one thread; a file it cannot take whole (cut short, damaged, one component) is read as usual; a stop stops it.
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "platform/codecs/JpegComponentStreams.h"
#include "platform/codecs/JpegReader.h"
#include "platform/Interruption.h"
#include "platform/WorkPool.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

struct Files
{
    explicit Files(const TestSupport::TempDir& dir)
        : dir(dir)
    {
        JpegOptions progressive;
        progressive.progressive = true;
        JpegOptions grey = progressive;
        grey.grayscale = true;
        const QImage image = NoisyGradient(2400, 1800);
        WriteJpeg(dir.file("photo.jpg"), image, progressive);
        WriteJpeg(dir.file("grey.jpg"), image, grey);
        const QByteArray photo = ReadBytes(dir.file("photo.jpg"));
        WriteBytes(dir.file("cut.jpg"), photo.left(photo.size() * 3 / 4));
        // Bytes changed in the middle of the last scan's coded data, a component's last refinement.
        QByteArray damaged = photo;
        const qsizetype lastScan = damaged.lastIndexOf("\xFF\xDA");
        for (qsizetype i = 0; i < 64; ++i)
            damaged[(lastScan + damaged.size()) / 2 + i] = char(0x5A);
        WriteBytes(dir.file("damaged.jpg"), damaged);
    }
    QString file(const char* name) const { return dir.file(name); }
    const TestSupport::TempDir& dir;
};

JpegImage read(const QString& path, bool sideBySide)
{
    JpegImage jpeg;
    QString reason;
    const bool ok = sideBySide ? JpegReader::ReadSideBySide(path, jpeg, reason) : JpegReader::Read(path, jpeg, reason);
    EXPECT_TRUE(ok) << reason.toStdString();
    return jpeg;
}

} // namespace

TEST(JpegSideBySide, GivesThePixelsOfAReadOnOneThread)
{
    const TestSupport::TempDir dir;
    const Files files(dir);
    ASSERT_TRUE(JpegComponentStreams::Split(ReadBytes(files.file("photo.jpg")), 0.2));
    EXPECT_FALSE(JpegComponentStreams::Split(ReadBytes(files.file("cut.jpg")), 0.2));
    EXPECT_FALSE(JpegComponentStreams::Split(ReadBytes(files.file("grey.jpg")), 0.2));
    for (const char* name : { "photo.jpg", "grey.jpg", "cut.jpg", "damaged.jpg" }) {
        const JpegImage one = read(files.file(name), false);
        const JpegImage side = read(files.file(name), true);
        ASSERT_TRUE(one.Image && side.Image) << name;
        EXPECT_EQ(side.Damaged, one.Damaged) << name;
        EXPECT_TRUE(side.Image->Image() == one.Image->Image()) << name;
    }
    EXPECT_TRUE(read(files.file("cut.jpg"), true).Damaged);
    EXPECT_TRUE(read(files.file("damaged.jpg"), true).Damaged);

    // The whole photo's decoders ask the reading thread's check, on whichever threads they run: the reading one and the
    // pool's threads free at the time (which, and how many, is the scheduler's: a busy machine may leave the reading
    // thread alone with every decoder).
    std::mutex mutex;
    std::set<std::thread::id> threads;
    {
        const Interruption::Scope scope([&] {
            const std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
            return false;
        });
        read(files.file("photo.jpg"), true);
    }
    EXPECT_FALSE(threads.empty()) << "no decoder asked the reading thread's check";
    EXPECT_LE(int(threads.size()), WorkPool::Shared().Threads() + 1);
}

// The check of the thread that reads is asked on every thread of the read, and a stop ends them all.
TEST(JpegSideBySide, StopsWhenToldAndReadsAgainAfterwards)
{
    const TestSupport::TempDir dir;
    const Files files(dir);
    std::atomic<int> asked { 0 };
    {
        const Interruption::Scope scope([&asked] { return ++asked > 20; });
        JpegImage jpeg;
        QString reason;
        EXPECT_THROW(JpegReader::ReadSideBySide(files.file("photo.jpg"), jpeg, reason), Interruption::Interrupted);
    }
    EXPECT_TRUE(read(files.file("photo.jpg"), true).Image);
}
