// What an import holds: the estimate the file's header gives (DecodingBytes), against the process's peak resident
// memory while the file is imported, and what the item says it holds (HeldBytes), against what stays resident while
// the item lives. One fixture per reader, large enough that the pictures dwarf the libraries' own allocations.
#include "job/FoundItemVBK.h"
#include "platform/FreedMemory.h"
#include "support/ImageFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

struct Fixture
{
    const char* name;
    std::function<void(const QString&)> write;
    FoundItemVBK::ImportOptions options = {};
};

QImage noise(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Smooth enough to compress, varied enough that no encoder shortcut takes over.
            const quint32 v = quint32((x * 255) / width) ^ ((seed >> 28) & 7);
            row[x] = (alpha ? (seed >> 24) | 1 : 255u) << 24 | v << 16 | quint32((y * 255) / height) << 8 | (v >> 1);
        }
    }
    return image;
}

// What each measure may differ by beyond its share: the libraries' own allocations, and pages the kernel counts late
// or that a reader took back from the warm-up's.
constexpr qint64 kSlack = 2 * 1024 * 1024;

} // namespace

TEST(FoundItemVBKMemory, EachReadersEstimateAndHeldBytesMatchTheMemoryMeasured)
{
    if (!PeakMemory::MeasuresAllocations())
        GTEST_SKIP() << "a sanitizer's allocator holds memory of its own beside every allocation";
    TestSupport::TempDir dir;
    const int w = 2400, h = 1600;
    const auto jpeg = [](bool progressive) {
        JpegOptions options;
        options.progressive = progressive;
        return options;
    };
    const auto png = [](int colorType, bool interlace) {
        PngOptions options;
        options.colorType = colorType;
        options.interlace = interlace;
        return options;
    };
    FoundItemVBK::ImportOptions firstFrame;
    firstFrame.FirstFrameOnly = true;
    const Fixture fixtures[] = {
        { "baseline.jpg", [&](const QString& p) { WriteJpeg(p, noise(w, h, false), jpeg(false)); } },
        { "progressive.jpg", [&](const QString& p) { WriteJpeg(p, noise(w, h, false), jpeg(true)); } },
        { "opaque.png", [&](const QString& p) { WritePng(p, noise(w, h, false), png(2, false)); } },
        { "alpha.png", [&](const QString& p) { WritePng(p, noise(w, h, true), png(6, false)); } },
        { "interlaced.png", [&](const QString& p) { WritePng(p, noise(w, h, true), png(6, true)); } },
        { "rgb.tif", [&](const QString& p) { WriteTiff(p, noise(w, h, false)); } },
        { "animated.gif", [&](const QString& p) { WriteGif(p, Animation(w / 2, h / 2, 12)); } },
        { "first-frame.gif", [&](const QString& p) { WriteGif(p, Animation(w / 2, h / 2, 12)); }, firstFrame },
        { "generic.bmp", [&](const QString& p) { noise(w, h, false).save(p, "BMP"); } },
        { "camera.dng", [&](const QString& p) { WriteDng(p, w, h); } },
    };
    for (const Fixture& f : fixtures) {
        const QString path = dir.file(f.name);
        f.write(path);
        {
            const FoundItemVBK warmUp(path, f.options); // the libraries and threads set themselves up once
        }
        const std::optional<qint64> estimate = FoundItemVBK::DecodingBytes(path, f.options);
        ASSERT_TRUE(estimate) << f.name;
        // What earlier work freed goes back first, so that the import faults in pages of its own instead of
        // reusing what the heaps kept; and what the import freed goes back before what its item holds is read.
        FreedMemory::GiveBack();
        const qint64 base = PeakMemory::Reset();
        qint64 peak = 0, resident = 0, held = 0;
        {
            const FoundItemVBK item(path, f.options);
            ASSERT_FALSE(item.FailedToLoad) << f.name;
            FreedMemory::GiveBack();
            resident = (PeakMemory::StatusKiB("VmRSS:") - base) * 1024;
            // The kernel sums resident pages per processor and reads the sum without waiting for each, so pages
            // that the pool's threads faulted in on other processors may show late: the peak is at least what is
            // resident now.
            peak = std::max(PeakMemory::GrowthKiB(base) * 1024, resident);
            held = item.HeldBytes();
        }
        // Each within a few percent of what was measured, and never far below it.
        EXPECT_GE(*estimate, peak - peak / 20 - kSlack) << f.name;
        EXPECT_LE(*estimate, peak + peak / 5 + kSlack) << f.name;
        EXPECT_GE(held, resident - resident / 20 - kSlack) << f.name;
        EXPECT_LE(held, resident + resident / 10 + kSlack) << f.name;
    }
}
