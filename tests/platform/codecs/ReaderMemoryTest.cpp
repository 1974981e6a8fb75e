// Small files that declare buffers far larger than their picture: a reader may refuse them or read them, but it
// never holds what they declare. The peak resident size is reset before each read and compared after it.
#include "support/ImageFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include "platform/codecs/PngReader.h"
#include "platform/codecs/TiffReader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>

using namespace ImageFixtures;

namespace {

constexpr qint64 kAllowedGrowthKiB = 64 * 1024;

// A zlib stream of count equal bytes, made without holding them.
QByteArray deflatedRun(qint64 count, char byte)
{
    z_stream z {};
    deflateInit(&z, Z_BEST_COMPRESSION);
    Bytef run[1 << 16];
    std::fill(std::begin(run), std::end(run), Bytef(byte));
    QByteArray out;
    char buffer[1 << 16];
    int flush = Z_NO_FLUSH;
    do {
        const qint64 chunk = qMin<qint64>(count, sizeof run);
        count -= chunk;
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = run;
        z.avail_in = uInt(chunk);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return Be32(quint32(data.size())) + type + data + Be32(Crc32(type + data));
}

} // namespace

TEST(ReaderMemory, PngTextChunksAreNotInflated)
{
    TestSupport::TempDir dir;
    const QString path = dir.file("text-bomb.png");
    WritePng(path, ImageFixtures::Pattern(8, 8));
    // Each chunk inflates to just under libpng's per-chunk limit; together they would hold some 800 MB.
    const QByteArray chunk = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + deflatedRun(7'900'000, 'A'));
    QByteArray bytes = ReadBytes(path);
    for (int i = 0; i < 100; ++i)
        bytes.insert(33, chunk); // after the signature and IHDR
    WriteBytes(path, bytes);

    const qint64 base = PeakMemory::Reset();
    PngImage png;
    QString reason;
    ASSERT_TRUE(PngReader::Read(path, png, reason)) << reason.toStdString();
    EXPECT_LT(PeakMemory::GrowthKiB(base), kAllowedGrowthKiB);
    EXPECT_EQ(png.Image->Width(), 8);
}

TEST(ReaderMemory, TiffTileFarLargerThanThePictureIsNotAllocated)
{
    TestSupport::TempDir dir;
    const QString path = dir.file("tile-bomb.tif");
    constexpr uint32_t kTile = 8192; // 8192 x 8192 x 3 bytes: 200 MB for a picture of one pixel
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 1);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
    QByteArray data = deflatedRun(qint64(kTile) * kTile * 3, 0);
    data.append(QByteArray(qsizetype(kTile) * kTile * 3 / 900 - data.size(), '\0')); // under libtiff's ratio check
    TIFFWriteRawTile(tif, 0, data.data(), tmsize_t(data.size()));
    TIFFClose(tif);

    const qint64 base = PeakMemory::Reset();
    TiffImage tiff;
    QString reason;
    TiffReader::Read(path, tiff, reason); // refused or read: either is fine
    EXPECT_LT(PeakMemory::GrowthKiB(base), kAllowedGrowthKiB);
}
