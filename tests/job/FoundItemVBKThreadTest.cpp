// Several intake threads import at once: every reader, ImageMagick's first start included, is used from many threads
// at the same time and shares no state that one thread's import could spoil for another's.
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "job/FoundItemVBK.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ImageFixtures;

namespace {

// A 24-bit BMP made by hand, so that ImageMagick is first started by the importing threads themselves.
QByteArray bmp(int width, int height)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bytes(54 + rowBytes * height, '\0');
    char* h = bytes.data();
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), h + 2);
    qToLittleEndian<quint32>(54, h + 10); // pixel data offset
    qToLittleEndian<quint32>(40, h + 14); // BITMAPINFOHEADER
    qToLittleEndian<qint32>(width, h + 18);
    qToLittleEndian<qint32>(height, h + 22);
    qToLittleEndian<quint16>(1, h + 26); // planes
    qToLittleEndian<quint16>(24, h + 28); // bits per pixel
    for (int i = 54; i < bytes.size(); ++i)
        h[i] = char(i * 7);
    return bytes;
}

} // namespace

TEST(FoundItemVBKThreads, ImportsOfEveryKindRunAtOnce)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("a.jpg"), Pattern(40, 30));
    WritePng(dir.file("a.png"), Pattern(40, 30, true));
    WriteTiff(dir.file("a.tif"), Pattern(40, 30));
    GifSpec gif;
    gif.width = gif.height = 4;
    gif.globalPalette = {0x000000, 0xFFFFFF};
    GifFrame frame;
    frame.width = frame.height = 4;
    frame.pixels = QByteArray("\0\1\0\1\1\0\1\0\0\1\0\1\1\0\1\0", 16);
    gif.frames = {frame};
    WriteGif(dir.file("a.gif"), gif);
    WriteBytes(dir.file("a.bmp"), bmp(40, 30));
    const std::vector<QString> files
        = {dir.file("a.bmp"), dir.file("a.jpg"), dir.file("a.png"), dir.file("a.tif"), dir.file("a.gif")};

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
