// What a batch run holds beside its work ahead: nothing that work freed on the pool's threads.
#include "ProcessRunOwner.h"

#include "support/ImageFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Animated GIFs halved and kept as animations: each one's frames are freed on the pool thread that made its new
// frames, and go back to the system there, so that what the run holds at its height is its work ahead, not the
// frames of every animation it has made.
TEST(ThreadProcessImageMemory, ARunOfAnimationsGivesEachOnesFramesBack)
{
    if (!PeakMemory::MeasuresTheProgramsAllocator())
        GTEST_SKIP() << "a sanitizer's allocator holds memory of its own beside every allocation";
    TestSupport::TempDir src, dest;
    constexpr int kFiles = 16, kWidth = 1000, kHeight = 700, kFrames = 30;
    std::vector<FolderItem> files;
    ImageFixtures::WriteGif(src.file("0.gif"), ImageFixtures::Animation(kWidth, kHeight, kFrames));
    for (int i = 0; i < kFiles; ++i) {
        const QString name = src.file(QString::number(i) + ".gif");
        if (i > 0)
            QFile::copy(src.file("0.gif"), name);
        files.emplace_back(name);
    }
    TWSettings settings;
    settings.ScaleMode = 0;
    settings.ScaleWidthEnabled = settings.ScaleHeightEnabled = true;
    settings.ScaleNewWidth = settings.ScaleNewHeight = 50;
    settings.NewFormatKind = 3;
    settings.NewFormatGIFGIFAnimations = true;

    const qint64 base = PeakMemory::Reset();
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(settings, files, dest.path());
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << qPrintable(worker->ErrorMessages.join('\n'));
    const qint64 retained = (PeakMemory::StatusKiB("VmRSS:") - base) * 1024;
    // Far below every animation's frames: what the pool's threads and the libraries keep for themselves.
    const qint64 everyAnimationsFrames = qint64(kFiles) * kWidth * kHeight * kFrames;
    EXPECT_LT(retained, everyAnimationsFrames / 3);
}
