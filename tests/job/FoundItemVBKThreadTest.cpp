// Several intake threads import at once: the JPEG, PNG, TIFF and GIF readers are used from many threads at the same
// time and share no state that one thread's import could spoil for another's. (ImageMagick is left out: it locks
// through OpenMP, which ThreadSanitizer cannot see, so every import through it would be reported.)
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "job/FoundItemVBK.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ImageFixtures;

TEST(FoundItemVBKThreads, ImportsOfEveryOwnReaderRunAtOnce)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("a.jpg"), Pattern(40, 30));
    WritePng(dir.file("a.png"), Pattern(40, 30, true));
    WriteTiff(dir.file("a.tif"), Pattern(40, 30));
    GifSpec gif;
    gif.width = gif.height = 4;
    gif.globalPalette = { 0x000000, 0xFFFFFF };
    GifFrame frame;
    frame.width = frame.height = 4;
    frame.pixels = QByteArray("\0\1\0\1\1\0\1\0\0\1\0\1\1\0\1\0", 16);
    gif.frames = { frame };
    WriteGif(dir.file("a.gif"), gif);
    const std::vector<QString> files = { dir.file("a.jpg"), dir.file("a.png"), dir.file("a.tif"), dir.file("a.gif") };

    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < files.size(); ++i) {
                    const FoundItemVBK item(files[(i + size_t(t)) % files.size()]);
                    if (item.FailedToLoad || !item.ImportedPicture || item.ImportedPicture->Width() <= 0)
                        ++failures;
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}
