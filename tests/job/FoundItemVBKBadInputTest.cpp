// Bad files of every kind the importers meet: each gives a failed import with the reason a person is told or, where
// the decoder can keep what decoded, a picture; none crashes, hangs or allocates what the file only declares.
#include "support/Fifo.h"
#include "support/ImageFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include "job/FoundItemVBK.h"
#include "platform/MagickSetup.h"

#include <QDir>
#include <QFile>

#include <Magick++.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <tiffio.h>
#include <zlib.h>

using namespace ImageFixtures;

namespace {

enum class Outcome { Fails, Loads };

struct BadFile
{
    const char* name; // named after the fault
    std::function<void(const QString& path)> make;
    Outcome outcome;
    QString reason = {}; // of a failed import, as the run tells it after its sentence
};

// The reasons the readers share.
const QString kCutShort = QStringLiteral("The file is cut short before the end of its picture");
const QString kFarTooSmall = QStringLiteral("The file is far too small to hold the 15000 x 15000 pixels it declares");

QString overBudget(int width, int height)
{
    return QStringLiteral("The picture is %1 x %2 pixels, more than a picture can have: at most 65535 pixels on a "
                          "side and 250 million in all")
        .arg(width)
        .arg(height);
}

// A file of `bytes` that holds nothing (sparse where the file system allows it).
void sized(const QString& path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(bytes));
}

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

QByteArray le16(int v)
{
    return QByteArray(1, char(v & 255)).append(char((v >> 8) & 255));
}

// Files of a few hundred bytes whose headers declare 15000 x 15000 pixels: a picture the budget allows, that their
// bytes cannot hold.
constexpr int kHuge = 15000;

// The same headers over more run-length data: past what the best compression could need, yet under one bit a pixel,
// the flat fills of a few megabytes that cost gigabytes to decode.
constexpr int kFlatBytes = 64 * 1024;

void psdDeclaringHuge(const QString& path, int dataBytes = 64)
{
    QByteArray psd = QByteArray("8BPS") + be16(1) + QByteArray(6, '\0') + be16(3) + Be32(kHuge) + Be32(kHuge) + be16(8)
        + be16(3) + Be32(0) + Be32(0) + Be32(0) + be16(1); // RGB, no colour data, resources or layers; RLE
    WriteBytes(path, psd + QByteArray(dataBytes, '\x02'));
}

// With endOfLines, a blank row's end code for every row before the end of the bitmap.
void bmpRle8DeclaringHuge(const QString& path, bool endOfLines = false)
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(3, char(i)) + '\0';
    QByteArray data = QByteArray(endOfLines ? 2 * kHuge : 0, '\0') + QByteArray("\x00\x01", 2);
    const quint32 offset = 14 + 40 + quint32(palette.size());
    const QByteArray info = le32(40) + le32(kHuge) + le32(kHuge) + le16(1) + le16(8) + le32(1)
        + le32(quint32(data.size())) + le32(2835) + le32(2835) + le32(256) + le32(0);
    WriteBytes(
        path, QByteArray("BM") + le32(offset + quint32(data.size())) + le32(0) + le32(offset) + info + palette + data);
}

void tgaRleDeclaringHuge(const QString& path, int runs = 1)
{
    const QByteArray header = QByteArray("\0\0\x0B", 3) + QByteArray(5, '\0') + le16(0) + le16(0) + le16(kHuge)
        + le16(kHuge) + char(8) + '\0'; // run-length grey
    WriteBytes(path, header + QByteArray("\xFF\x80", 2).repeated(runs));
}

// 16-bit RGBA whose image data holds its first two rows.
void pngTwoRowsDeclaringHuge(const QString& path)
{
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        return Be32(quint32(data.size())) + type + data + Be32(Crc32(type + data));
    };
    const QByteArray rows(2 * (1 + kHuge * 8), '\0');
    QByteArray packed(qsizetype(compressBound(uLong(rows.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.constData()),
        uLong(rows.size()));
    packed.resize(qsizetype(packedSize));
    const QByteArray ihdr = Be32(kHuge) + Be32(kHuge) + QByteArray("\x10\x06\0\0\0", 5);
    WriteBytes(
        path, QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", {}));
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
    spec.globalPalette = { 0x000000, 0xFFFFFF };
    GifFrame f;
    f.width = f.height = 16;
    for (int i = 0; i < 256; ++i)
        f.pixels.append(char((i * 7 / 5) & 1)); // noisy, so the data is long enough to cut inside
    spec.frames = { f, f };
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

// A noisy picture in a format ImageMagick writes, so that a cut lands inside its data.
void writeNoisyWithMagick(const QString& path, const char* format)
{
    MagickSetup::Initialize();
    Magick::Image image(Magick::Geometry(64, 48), Magick::Color("red"));
    image.addNoise(Magick::UniformNoise);
    image.magick(format);
    image.write(QFile::encodeName(path).toStdString());
}

void truncatedTo(const QString& path, double fraction)
{
    Truncate(path, qint64(ReadBytes(path).size() * fraction));
}

const BadFile kBadFiles[] = {
    { "empty.jpg", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails, "The file is empty" },
    { "empty.png", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails, "The file is empty" },
    { "empty.tif", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails, "The file is empty" },
    { "empty.gif", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails, "The file is empty" },
    { "empty.bmp", [](const QString& p) { WriteBytes(p, {}); }, Outcome::Fails, "The file is empty" },
    { "garbage.jpg", [](const QString& p) { WriteBytes(p, QByteArray(4000, '\x5A')); }, Outcome::Fails,
        "Not a JPEG file: starts with 0x5a 0x5a" },
    { "garbage.psd", [](const QString& p) { WriteBytes(p, QByteArray("8BPS") + QByteArray(4000, '\x01')); },
        Outcome::Fails, "improper image header" },
    { "png-named.jpg", [](const QString& p) { WritePng(p, Pattern(8, 8)); }, Outcome::Fails,
        "Not a JPEG file: starts with 0x89 0x50" },
    { "jpeg-named.gif", [](const QString& p) { WriteJpeg(p, Pattern(8, 8)); }, Outcome::Fails,
        "Data is not in GIF format" },
    { "truncated-in-header.jpg", [](const QString& p) { WriteBytes(p, jpegBytes(p, 64, 64).left(100)); },
        Outcome::Fails, kCutShort },
    { "truncated-after-sos.jpg", [](const QString& p) { WriteBytes(p, jpegCutAfterScanStart(p)); }, Outcome::Loads },
    { "truncated-progressive.jpg",
        [](const QString& p) {
            JpegOptions o;
            o.progressive = true;
            WriteBytes(p, jpegCutAfterScanStart(p, o));
        },
        Outcome::Loads },
    { "declares-20000x20000.jpg", [](const QString& p) { jpegDeclaring(p, 20000, 20000); }, Outcome::Fails,
        overBudget(20000, 20000) },
    { "declares-65000x65000.jpg", [](const QString& p) { jpegDeclaring(p, 65000, 65000); }, Outcome::Fails,
        overBudget(65000, 65000) },
    { "truncated-in-idat.png",
        [](const QString& p) {
            WritePng(p, noise(256, 256));
            truncatedTo(p, 0.5);
        },
        Outcome::Loads },
    { "truncated-in-header.png",
        [](const QString& p) {
            WritePng(p, Pattern(8, 8));
            Truncate(p, 20);
        },
        Outcome::Fails, kCutShort },
    { "declares-60000x60000.png", [](const QString& p) { pngDeclaring(p, 60000, 60000); }, Outcome::Fails,
        overBudget(60000, 60000) },
    { "declares-70000x10.png", [](const QString& p) { pngDeclaring(p, 70000, 10); }, Outcome::Fails,
        "Invalid IHDR data" },
    { "truncated-in-strips.tif",
        [](const QString& p) {
            WriteTiff(p, Pattern(64, 64));
            truncatedTo(p, 0.5);
        },
        Outcome::Fails, "Can not read TIFF directory count" },
    { "declares-60000x60000.tif", [](const QString& p) { tiffDeclaring(p, 60000, 60000); }, Outcome::Fails,
        overBudget(60000, 60000) },
    { "truncated-after-first-frame.gif",
        [](const QString& p) {
            WriteGif(p, twoFrames());
            truncatedTo(p, 0.8);
        },
        Outcome::Loads },
    { "truncated-in-first-frame.gif",
        [](const QString& p) {
            WriteGif(p, twoFrames());
            truncatedTo(p, 0.3);
        },
        Outcome::Fails, kCutShort },
    { "frame-65535x65535.gif", [](const QString& p) { WriteBytes(p, HandmadeGif(65535, 65535, "\x01\x01")); },
        Outcome::Fails, "The frames together are larger than a picture can have: at most 250 million pixels in all" },
    { "frame-cut-short.gif", [](const QString& p) { WriteBytes(p, HandmadeGif(40, 40, "\x01\x01")); }, Outcome::Fails,
        "Image EOF detected before image complete" },
    { "declares-60000x60000.bmp", [](const QString& p) { bmpDeclaring(p, 60000, 60000); }, Outcome::Fails,
        overBudget(60000, 60000) },
    { "rle-declares-15000x15000.psd", [](const QString& p) { psdDeclaringHuge(p); }, Outcome::Fails, kFarTooSmall },
    { "rle8-declares-15000x15000.bmp", [](const QString& p) { bmpRle8DeclaringHuge(p); }, Outcome::Fails,
        kFarTooSmall },
    { "rle-declares-15000x15000.tga", [](const QString& p) { tgaRleDeclaringHuge(p); }, Outcome::Fails, kFarTooSmall },
    { "two-rows-of-15000x15000.png", pngTwoRowsDeclaringHuge, Outcome::Fails, kFarTooSmall },
    { "frame-header-15000x15000.jpg", [](const QString& p) { jpegDeclaring(p, kHuge, kHuge); }, Outcome::Fails,
        kFarTooSmall },
    { "frame-15000x15000-cut-short.gif",
        [](const QString& p) { WriteBytes(p, HandmadeGif(kHuge, kHuge, QByteArray(3000, 1))); }, Outcome::Fails,
        "The file is far too small to hold its first frame" },
    { "rle-flat-15000x15000.psd", [](const QString& p) { psdDeclaringHuge(p, kFlatBytes); }, Outcome::Fails,
        kFarTooSmall },
    { "rle8-flat-15000x15000.bmp", [](const QString& p) { bmpRle8DeclaringHuge(p, true); }, Outcome::Fails,
        kFarTooSmall },
    { "rle-flat-15000x15000.tga", [](const QString& p) { tgaRleDeclaringHuge(p, kFlatBytes / 2); }, Outcome::Fails,
        kFarTooSmall },
    { "frame-15000x15000-of-200000-pixels.gif",
        [](const QString& p) { WriteBytes(p, HandmadeGif(kHuge, kHuge, QByteArray(200000, 1))); }, Outcome::Fails,
        "The file is far too small to hold its first frame" },
    // Damage inside the data rather than a cut: the decoders keep what decoded or refuse, never read out of bounds.
    { "scan-overwritten.jpg",
        [](const QString& p) {
            QByteArray bytes = jpegBytes(p, 256, 256);
            const qsizetype sos = bytes.indexOf(QByteArray("\xFF\xDA", 2));
            WriteBytes(p, patched(bytes, sos + 200, QByteArray(300, '\x3C')));
        },
        Outcome::Loads },
    { "idat-overwritten.png",
        [](const QString& p) {
            WritePng(p, noise(128, 128));
            QByteArray bytes = ReadBytes(p);
            WriteBytes(p, patched(bytes, bytes.indexOf("IDAT") + 2000, QByteArray(500, '\x7E')));
        },
        Outcome::Loads },
    { "ifd-past-end.tif", [](const QString& p) { WriteBytes(p, QByteArray("II*\0", 4) + le32(0x7FFFFFF0)); },
        Outcome::Fails, "Can not read TIFF directory count" },
    { "ifd-entries-overwritten.tif",
        [](const QString& p) {
            WriteTiff(p, noise(64, 64));
            const QByteArray bytes = ReadBytes(p);
            const quint32 ifd = quint32(uchar(bytes[4])) | quint32(uchar(bytes[5])) << 8
                | quint32(uchar(bytes[6])) << 16 | quint32(uchar(bytes[7])) << 24;
            WriteBytes(p, patched(bytes, ifd + 2, QByteArray(96, '\xA5')));
        },
        Outcome::Fails, "TIFF directory is missing required \"ImageLength\" field" },
    { "lzw-code-size-15.gif",
        [](const QString& p) { WriteBytes(p, patched(HandmadeGif(4, 4, QByteArray(16, 1)), 29, "\x0F")); },
        Outcome::Fails, "Failed to read from given file" },
    { "truncated.bmp",
        [](const QString& p) {
            MagickSetup::Initialize();
            Magick::Image image(Magick::Geometry(64, 64), Magick::Color("red"));
            image.magick("BMP3");
            image.write(QFile::encodeName(p).toStdString());
            truncatedTo(p, 0.5);
        },
        Outcome::Fails, "improper image header" },
    { "garbage.cr2", [](const QString& p) { WriteBytes(p, QByteArray("II*\0", 4) + QByteArray(4000, '\x33')); },
        Outcome::Fails, "Unsupported file format or not RAW file" },
    { "declares-15000x15000.dng", [](const QString& p) { WriteDng(p, kHuge, kHuge, 0); }, Outcome::Fails,
        kFarTooSmall },
    { "truncated-in-header.dng",
        [](const QString& p) {
            WriteDng(p, 64, 48);
            Truncate(p, 40);
        },
        Outcome::Fails, kCutShort },
    { "truncated.heic",
        [](const QString& p) {
            writeNoisyWithMagick(p, "HEIC");
            truncatedTo(p, 0.5);
        },
        Outcome::Fails, "The file holds no picture" },
    { "truncated.avif",
        [](const QString& p) {
            writeNoisyWithMagick(p, "AVIF");
            truncatedTo(p, 0.5);
        },
        Outcome::Fails, "The file holds no picture" },
    { "truncated.webp",
        [](const QString& p) {
            writeNoisyWithMagick(p, "WEBP");
            truncatedTo(p, 0.5);
        },
        Outcome::Fails, "insufficient image data in file" },
    { "garbage.heic",
        [](const QString& p) {
            WriteBytes(p,
                QByteArray("\0\0\0\x18"
                           "ftypheic",
                    12)
                    + QByteArray(3000, '\x11'));
        },
        Outcome::Fails, "The file holds no picture" },
    { "readme.txt", [](const QString& p) { WriteBytes(p, "Read me first.\nNothing to see here.\n"); }, Outcome::Fails,
        "TXT files are not read" },
    // Drawing scripts can pull in other files: refused even when, as here, the script itself is harmless.
    { "vector-script.mvg", [](const QString& p) { WriteBytes(p, "viewbox 0 0 10 10\nfill red\nrectangle 0,0 9,9\n"); },
        Outcome::Fails, "The file is in no format that can be read" },
    { "vector-script.svg",
        [](const QString& p) {
            WriteBytes(p,
                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                "height='10' fill='red'/></svg>");
        },
        Outcome::Fails, "SVG files are not read" },
    { "fifo.jpg", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
        Outcome::Fails, "Not a regular file" },
    { "folder.png", [](const QString& p) { QDir().mkpath(p); }, Outcome::Fails, "Not a regular file" },
    // Gone since it was listed.
    { "vanished.jpg", [](const QString&) {}, Outcome::Fails, "No such file or directory" },
    { "vanished.bmp", [](const QString&) {}, Outcome::Fails, "No such file or directory" },
    // Larger than the readers that take a whole file into memory ever take.
    { "larger-than-2-GB.psd", [](const QString& p) { sized(p, (qint64(2) << 30) + 1); }, Outcome::Fails,
        "The file is larger than 2 GB" },
    { "larger-than-1-GB.nef", [](const QString& p) { sized(p, (qint64(1) << 30) + 1); }, Outcome::Fails,
        "The file is larger than 1 GB" },
};

} // namespace

// Each file is imported as the batch run and the preview do, and as the list's intake does (reduced for its
// thumbnail); none may hold much memory on the way, whatever it declares.
TEST(FoundItemVBKBadInput, EveryBadFileFailsOrKeepsWhatDecoded)
{
    constexpr qint64 kAllowedGrowthKiB = 256 * 1024;
    TestSupport::TempDir dir;
    for (const BadFile& bad : kBadFiles) {
        const QString path = dir.file(QString::fromLatin1(bad.name));
        bad.make(path);
        for (const FoundItemVBK::ImportOptions& options : { FoundItemVBK::ImportOptions {}, { QSize(64, 64) } }) {
            const qint64 base = PeakMemory::Reset();
            const FoundItemVBK item(path, options);
            EXPECT_LT(PeakMemory::GrowthKiB(base), kAllowedGrowthKiB) << bad.name;
            if (bad.outcome == Outcome::Fails) {
                EXPECT_TRUE(item.FailedToLoad) << bad.name;
                EXPECT_EQ(item.ImportedPicture, nullptr) << bad.name;
                EXPECT_EQ(item.LoadFailureReason.toStdString(), bad.reason.toStdString()) << bad.name;
            } else {
                EXPECT_FALSE(item.FailedToLoad) << bad.name;
                EXPECT_TRUE(item.LoadFailureReason.isEmpty()) << bad.name;
                ASSERT_TRUE(item.ImportedPicture) << bad.name;
                if (options.ReducedFor.isEmpty()) {
                    EXPECT_EQ(item.Width, item.ImportedPicture->Width()) << bad.name;
                }
            }
        }
    }
}

// ImageMagick draws a vector file through a temporary file that it does not always remove: such files are refused
// before anything is drawn.
TEST(FoundItemVBKBadInput, VectorDrawingsLeaveNothingInTheTemporaryFolder)
{
    TestSupport::TempDir dir;
    const QString temporary = dir.file("magick-temporary");
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QByteArray previous = qgetenv("MAGICK_TEMPORARY_PATH");
    qputenv("MAGICK_TEMPORARY_PATH", QFile::encodeName(temporary));
    const QByteArray svg
        = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' "
          "fill='red'/></svg>";
    for (const char* name : { "drawing.svg", "drawing-named.png.bmp", "drawing" }) {
        const QString path = dir.file(QString::fromLatin1(name));
        WriteBytes(path, svg);
        EXPECT_TRUE(FoundItemVBK(path).FailedToLoad) << name;
    }
    if (previous.isNull())
        qunsetenv("MAGICK_TEMPORARY_PATH");
    else
        qputenv("MAGICK_TEMPORARY_PATH", previous);
    EXPECT_TRUE(
        QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).isEmpty());
}

TEST(FoundItemVBKBadInput, DevicesAreNeverRead)
{
    for (const char* device : { "/dev/zero", "/dev/null", "/dev/urandom" }) {
        const FoundItemVBK item(QString::fromLatin1(device));
        EXPECT_TRUE(item.FailedToLoad) << device;
        EXPECT_EQ(item.LoadFailureReason, "Not a regular file") << device;
        EXPECT_FALSE(FoundItemVBK::DeclaredSize(QString::fromLatin1(device))) << device;
    }
}

// The run asks a source's declared size before it reads the source (a FIFO may take a photo's place mid-run): that
// look must not wait for a writer that never comes.
TEST(FoundItemVBKBadInput, TheDeclaredSizeOfAFifoIsUnknownAtOnce)
{
    TestSupport::TempDir dir;
    std::future<std::optional<QSize>> declared; // outlives the FIFO, which lets a blocked look go
    const Fifo fifo(dir.file("photo.jpg"));
    ASSERT_TRUE(fifo.Made());
    declared = std::async(std::launch::async, [path = fifo.Path()] { return FoundItemVBK::DeclaredSize(path); });
    ASSERT_EQ(declared.wait_for(std::chrono::milliseconds(TestSupport::kHangGuardMs)), std::future_status::ready)
        << "blocked on the FIFO";
    EXPECT_FALSE(declared.get());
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

// The run asks each source's size before it reads it. A PNG whose zTXt chunk claims 2 GB while the file holds 27 KB
// made that look allocate and clear the claim (Qt's PNG reader keeps text chunks); the look reads the header with
// the importer's own limits. Named as a format Qt has no reader for, it must not reach Qt's PNG reader by its content.
TEST(FoundItemVBKBadInput, TheDeclaredSizeOfAFileClaimingAHugeTextChunkCostsNothing)
{
    TestSupport::TempDir dir;
    const QString png = dir.file("ztxt-claims-2gb.png");
    WritePng(png, Pattern(16, 16));
    const QByteArray claim = Be32(0x7FFF0000) + QByteArray("zTXtComment\0\0", 13) + QByteArray(27 * 1024, 'x');
    WriteBytes(png, ReadBytes(png).left(33) + claim); // the signature, IHDR, then the chunk that eats the rest
    for (const char* name : { "ztxt-claims-2gb.png", "ztxt-claims-2gb.tga" }) {
        const QString path = dir.file(QString::fromLatin1(name));
        if (path != png) {
            ASSERT_TRUE(QFile::copy(png, path));
        }
        const qint64 base = PeakMemory::Reset();
        FoundItemVBK::DeclaredSize(path); // a size or none: either is fine
        EXPECT_LT(PeakMemory::GrowthKiB(base), 64 * 1024) << name;
    }
}
