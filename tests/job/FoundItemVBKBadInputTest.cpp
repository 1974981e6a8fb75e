// Bad files of every kind the importers meet: each gives a failed import or, where the decoder can keep what
// decoded, a picture; none crashes, hangs or allocates what the file only declares.
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "job/FoundItemVBK.h"
#include "platform/MagickSetup.h"

#include <QDir>
#include <QFile>

#include <Magick++.h>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <tiffio.h>

using namespace ImageFixtures;

namespace {

enum class Outcome { Fails, Loads };

struct BadFile
{
    const char* name; // named after the fault
    std::function<void(const QString& path)> make;
    Outcome outcome;
};

QByteArray patched(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    return bytes.replace(at, with.size(), with);
}

QByteArray be16(int v)
{
    return QByteArray(1, char(v >> 8)).append(char(v & 255));
}

QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 255));
    return b;
}

QByteArray jpegBytes(const QString& scratch, int w, int h, const JpegOptions& o = {})
{
    WriteJpeg(scratch, Pattern(w, h), o);
    return ReadBytes(scratch);
}

// A 32 x 32 JPEG whose frame header declares another size.
void jpegDeclaring(const QString& path, int width, int height)
{
    QByteArray bytes = jpegBytes(path, 32, 32);
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    WriteBytes(path, patched(bytes, sof + 5, be16(height) + be16(width)));
}

// A small PNG whose header declares another size, its CRC mended so that only the size is wrong.
void pngDeclaring(const QString& path, quint32 width, quint32 height)
{
    WritePng(path, Pattern(16, 16));
    QByteArray bytes = patched(ReadBytes(path), 16, Be32(width) + Be32(height));
    WriteBytes(path, patched(bytes, 29, Be32(Crc32(bytes.mid(12, 17)))));
}

// A huge size over a few bytes of compressed data.
void tiffDeclaring(const QString& path, quint32 width, quint32 height)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    uint8_t data[16] = {};
    TIFFWriteRawStrip(tif, 0, data, sizeof data);
    TIFFClose(tif);
}

void bmpDeclaring(const QString& path, quint32 width, quint32 height)
{
    MagickSetup::Initialize();
    Magick::Image image(Magick::Geometry(4, 4), Magick::Color("red"));
    image.magick("BMP3");
    image.write(QFile::encodeName(path).toStdString());
    WriteBytes(path, patched(ReadBytes(path), 18, le32(width) + le32(height)));
}

GifSpec twoFrames()
{
    GifSpec spec;
    spec.width = spec.height = 16;
    spec.globalPalette = {0x000000, 0xFFFFFF};
    GifFrame f;
    f.width = f.height = 16;
    for (int i = 0; i < 256; ++i)
        f.pixels.append(char((i * 7 / 5) & 1)); // noisy, so the data is long enough to cut inside
    spec.frames = {f, f};
    return spec;
}

// Pixels that do not compress, so that a cut lands inside the image data.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}

// A JPEG cut a few hundred bytes into its scan data.
QByteArray jpegCutAfterScanStart(const QString& scratch, const JpegOptions& o = {})
{
    const QByteArray bytes = jpegBytes(scratch, 256, 256, o);
    return bytes.left(bytes.indexOf(QByteArray("\xFF\xDA", 2)) + 300);
}

void truncatedTo(const QString& path, double fraction)
{
    Truncate(path, qint64(ReadBytes(path).size() * fraction));
}

const BadFile kBadFiles[] = {
    {"empty.jpg", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails},
    {"empty.png", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails},
    {"empty.tif", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails},
    {"empty.gif", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails},
    {"empty.bmp", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails},
    {"garbage.jpg", [](const QString& p) { WriteBytes(p, QByteArray(4000, '\x5A')); }, Outcome::Fails},
    {"garbage.psd", [](const QString& p) { WriteBytes(p, QByteArray("8BPS") + QByteArray(4000, '\x01')); },
        Outcome::Fails},
    {"png-named.jpg", [](const QString& p) { WritePng(p, Pattern(8, 8)); }, Outcome::Fails},
    {"jpeg-named.gif", [](const QString& p) { WriteJpeg(p, Pattern(8, 8)); }, Outcome::Fails},
    {"truncated-in-header.jpg", [](const QString& p) { WriteBytes(p, jpegBytes(p, 64, 64).left(100)); },
        Outcome::Fails},
    {"truncated-after-sos.jpg", [](const QString& p) { WriteBytes(p, jpegCutAfterScanStart(p)); }, Outcome::Loads},
    {"truncated-progressive.jpg",
        [](const QString& p) {
            JpegOptions o;
            o.progressive = true;
            WriteBytes(p, jpegCutAfterScanStart(p, o));
        },
        Outcome::Loads},
    {"declares-20000x20000.jpg", [](const QString& p) { jpegDeclaring(p, 20000, 20000); }, Outcome::Fails},
    {"declares-65000x65000.jpg", [](const QString& p) { jpegDeclaring(p, 65000, 65000); }, Outcome::Fails},
    {"truncated-in-idat.png",
        [](const QString& p) {
            WritePng(p, noise(256, 256));
            truncatedTo(p, 0.5);
        },
        Outcome::Loads},
    {"truncated-in-header.png",
        [](const QString& p) {
            WritePng(p, Pattern(8, 8));
            Truncate(p, 20);
        },
        Outcome::Fails},
    {"declares-60000x60000.png", [](const QString& p) { pngDeclaring(p, 60000, 60000); }, Outcome::Fails},
    {"declares-70000x10.png", [](const QString& p) { pngDeclaring(p, 70000, 10); }, Outcome::Fails},
    {"truncated-in-strips.tif",
        [](const QString& p) {
            WriteTiff(p, Pattern(64, 64));
            truncatedTo(p, 0.5);
        },
        Outcome::Fails},
    {"declares-60000x60000.tif", [](const QString& p) { tiffDeclaring(p, 60000, 60000); }, Outcome::Fails},
    {"truncated-after-first-frame.gif",
        [](const QString& p) {
            WriteGif(p, twoFrames());
            truncatedTo(p, 0.8);
        },
        Outcome::Loads},
    {"truncated-in-first-frame.gif",
        [](const QString& p) {
            WriteGif(p, twoFrames());
            truncatedTo(p, 0.3);
        },
        Outcome::Fails},
    {"frame-65535x65535.gif", [](const QString& p) { WriteBytes(p, HandmadeGif(65535, 65535, "\x01\x01")); },
        Outcome::Fails},
    {"frame-cut-short.gif", [](const QString& p) { WriteBytes(p, HandmadeGif(40, 40, "\x01\x01")); }, Outcome::Fails},
    {"declares-60000x60000.bmp", [](const QString& p) { bmpDeclaring(p, 60000, 60000); }, Outcome::Fails},
    // Damage inside the data rather than a cut: the decoders keep what decoded or refuse, never read out of bounds.
    {"scan-overwritten.jpg",
        [](const QString& p) {
            QByteArray bytes = jpegBytes(p, 256, 256);
            const qsizetype sos = bytes.indexOf(QByteArray("\xFF\xDA", 2));
            WriteBytes(p, patched(bytes, sos + 200, QByteArray(300, '\x3C')));
        },
        Outcome::Loads},
    {"idat-overwritten.png",
        [](const QString& p) {
            WritePng(p, noise(128, 128));
            QByteArray bytes = ReadBytes(p);
            WriteBytes(p, patched(bytes, bytes.indexOf("IDAT") + 2000, QByteArray(500, '\x7E')));
        },
        Outcome::Loads},
    {"ifd-past-end.tif", [](const QString& p) { WriteBytes(p, QByteArray("II*\0", 4) + le32(0x7FFFFFF0)); },
        Outcome::Fails},
    {"ifd-entries-overwritten.tif",
        [](const QString& p) {
            WriteTiff(p, noise(64, 64));
            const QByteArray bytes = ReadBytes(p);
            const quint32 ifd = quint32(uchar(bytes[4])) | quint32(uchar(bytes[5])) << 8
                | quint32(uchar(bytes[6])) << 16 | quint32(uchar(bytes[7])) << 24;
            WriteBytes(p, patched(bytes, ifd + 2, QByteArray(96, '\xA5')));
        },
        Outcome::Fails},
    {"lzw-code-size-15.gif",
        [](const QString& p) { WriteBytes(p, patched(HandmadeGif(4, 4, QByteArray(16, 1)), 29, "\x0F")); },
        Outcome::Fails},
    {"truncated.bmp",
        [](const QString& p) {
            MagickSetup::Initialize();
            Magick::Image image(Magick::Geometry(64, 64), Magick::Color("red"));
            image.magick("BMP3");
            image.write(QFile::encodeName(p).toStdString());
            truncatedTo(p, 0.5);
        },
        Outcome::Fails},
    {"readme.txt", [](const QString& p) { WriteBytes(p, "Read me first.\nNothing to see here.\n"); }, Outcome::Fails},
    // Drawing scripts can pull in other files: refused even when, as here, the script itself is harmless.
    {"vector-script.mvg", [](const QString& p) { WriteBytes(p, "viewbox 0 0 10 10\nfill red\nrectangle 0,0 9,9\n"); },
        Outcome::Fails},
    {"vector-script.svg",
        [](const QString& p) {
            WriteBytes(p, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                          "height='10' fill='red'/></svg>");
        },
        Outcome::Fails},
    {"fifo.jpg", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
        Outcome::Fails},
    {"folder.png", [](const QString& p) { QDir().mkpath(p); }, Outcome::Fails},
};

} // namespace

TEST(FoundItemVBKBadInput, EveryBadFileFailsOrKeepsWhatDecoded)
{
    TestSupport::TempDir dir;
    for (const BadFile& bad : kBadFiles) {
        const QString path = dir.file(QString::fromLatin1(bad.name));
        bad.make(path);
        const FoundItemVBK item(path);
        if (bad.outcome == Outcome::Fails) {
            EXPECT_TRUE(item.FailedToLoad) << bad.name;
            EXPECT_EQ(item.ImportedPicture, nullptr) << bad.name;
        } else {
            EXPECT_FALSE(item.FailedToLoad) << bad.name;
            ASSERT_TRUE(item.ImportedPicture) << bad.name;
            EXPECT_EQ(item.Width, item.ImportedPicture->Width()) << bad.name;
        }
    }
}

TEST(FoundItemVBKBadInput, DevicesAreNeverRead)
{
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"})
        EXPECT_TRUE(FoundItemVBK(QString::fromLatin1(device)).FailedToLoad) << device;
}

// A JPEG cut short in its scan data keeps its full size, the rows that decoded and grey below them.
TEST(FoundItemVBKBadInput, TruncatedJpegKeepsTheDecodedRows)
{
    TestSupport::TempDir dir;
    const QString path = dir.file("cut.jpg");
    WriteBytes(path, jpegCutAfterScanStart(path));
    const FoundItemVBK item(path);
    ASSERT_FALSE(item.FailedToLoad);
    EXPECT_EQ(item.Width, 256);
    EXPECT_EQ(item.Height, 256);
    const QImage& image = item.ImportedPicture->Image();
    EXPECT_GT(qRed(image.pixel(8, 2)), 200); // the red quadrant decoded
    EXPECT_NEAR(qRed(image.pixel(8, 250)), 128, 8); // the rest is grey
    EXPECT_NEAR(qBlue(image.pixel(8, 250)), 128, 8);
}
