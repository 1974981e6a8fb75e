/*
 * Checks JpegReader against JPEG files that the tests write themselves from a generated picture,
 * so the expected pixels and metadata are known beforehand. A test fills JpegOptions, WriteJpeg
 * encodes the picture into a temporary folder, and JpegReader::Read fills a JpegImage or gives a
 * reason for refusing. Metadata is compared byte for byte, while decoded colours go through
 * pixelAt and near, since JPEG coding is lossy. One test edits the frame header of a finished file
 * to make it declare a false size. The last two cover the reduced decode, first through a real
 * read and then through ReductionFor alone.
 */
#include "support/IccProfiles.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "platform/codecs/JpegReader.h"
#include "platform/codecs/ReaderLimits.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// Image is dereferenced without a check, so call this only after an asserted successful read: a
// refused read leaves the pointer null.
QRgb pixelAt(const JpegImage& jpeg, int x, int y)
{
    return jpeg.Image->Image().pixel(x, y);
}

// Each colour channel is compared by itself and alpha is ignored. With the default of 24, a red of
// 231 still matches 255 and 230 does not.
bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(JpegReader, KeepsExifXmpMultiChunkIccAndDensity)
{
    TestSupport::TempDir dir;
    JpegOptions o;
    // The two axes get different densities so that a swapped pair fails the test.
    o.xDensity = 300;
    o.yDensity = 150;
    o.unit = 2;
    // The length is given because the literal holds NUL bytes; without it the array would end at
    // the first one.
    o.exif = QByteArray("Exif\0\0MM\0*", 10) + QByteArray(40, 'e');
    // 28 characters of identifier, its NUL and 12 characters of packet make the 41 bytes.
    o.xmp = QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41);
    o.icc = QByteArray(70000, 'i'); // more than one APP2 chunk holds
    // A varying fill exposes chunks joined in the wrong order, which a constant fill of the same
    // length would hide.
    for (int i = 0; i < o.icc.size(); ++i)
        o.icc[i] = char(i * 7);
    WriteJpeg(dir.file("meta.jpg"), ImageFixtures::Pattern(32, 16), o);

    JpegImage jpeg;
    QString reason;
    ASSERT_TRUE(JpegReader::Read(dir.file("meta.jpg"), jpeg, reason)) << reason.toStdString();
    EXPECT_EQ(jpeg.Exif, o.exif);
    EXPECT_EQ(jpeg.Xmp, o.xmp);
    EXPECT_EQ(jpeg.Profile, o.icc);
    EXPECT_EQ(jpeg.XDensity, 300);
    EXPECT_EQ(jpeg.YDensity, 150);
    EXPECT_EQ(jpeg.DensityUnit, 2);
    EXPECT_FALSE(jpeg.Damaged);
    EXPECT_FALSE(jpeg.Image->HasMask());
}

TEST(JpegReader, WithoutMarkersOrJfifTheFieldsStayEmptyAndTheUnitIsNone)
{
    TestSupport::TempDir dir;
    JpegOptions o;
    // The density unit is stored in the JFIF segment, so without that segment the test expects the
    // unit to read as 0.
    o.jfif = false;
    WriteJpeg(dir.file("bare.jpg"), ImageFixtures::Pattern(16, 16), o);
    JpegImage jpeg;
    QString reason;
    ASSERT_TRUE(JpegReader::Read(dir.file("bare.jpg"), jpeg, reason));
    EXPECT_TRUE(jpeg.Exif.isEmpty());
    EXPECT_TRUE(jpeg.Xmp.isEmpty());
    EXPECT_TRUE(jpeg.Profile.isEmpty());
    EXPECT_EQ(jpeg.DensityUnit, 0);
}

// Every colour model and coding ends as RGB in stored order: red top left, blue bottom left.
TEST(JpegReader, DecodesColourModelsToRgbInStoredOrder)
{
    // Two expected colours from the same column, one high and one low, reveal a picture whose rows
    // come out upside down.
    struct Case
    {
        const char* name;
        JpegOptions options;
        QRgb topLeft;
        QRgb bottomLeft;
    };
    JpegOptions progressive, grey, cmyk, arithmetic, arithmeticProgressive;
    progressive.progressive = true;
    grey.grayscale = true;
    cmyk.cmyk = true;
    arithmetic.arithmetic = true;
    arithmeticProgressive.arithmetic = true;
    arithmeticProgressive.progressive = true;
    // The grey values are what Qt's qGray gives for pure red and pure blue: 255 * 11 / 32 = 87 and
    // 255 * 5 / 32 = 39.
    const Case cases[] = {
        { "baseline", {}, qRgb(255, 0, 0), qRgb(0, 0, 255) },
        { "progressive", progressive, qRgb(255, 0, 0), qRgb(0, 0, 255) },
        { "arithmetic", arithmetic, qRgb(255, 0, 0), qRgb(0, 0, 255) },
        { "arithmetic-progressive", arithmeticProgressive, qRgb(255, 0, 0), qRgb(0, 0, 255) },
        { "grey", grey, qRgb(87, 87, 87), qRgb(39, 39, 39) },
        { "cmyk", cmyk, qRgb(255, 0, 0), qRgb(0, 0, 255) },
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name) + ".jpg");
        WriteJpeg(path, ImageFixtures::Pattern(32, 32), c.options);
        JpegImage jpeg;
        QString reason;
        ASSERT_TRUE(JpegReader::Read(path, jpeg, reason)) << c.name << reason.toStdString();
        ASSERT_EQ(jpeg.Image->Width(), 32) << c.name;
        // Both sample points lie well away from the middle of the 32 x 32 picture, where lossy
        // coding blurs neighbouring colours into each other.
        EXPECT_TRUE(near(pixelAt(jpeg, 4, 4), c.topLeft)) << c.name << std::hex << pixelAt(jpeg, 4, 4);
        EXPECT_TRUE(near(pixelAt(jpeg, 4, 28), c.bottomLeft)) << c.name << std::hex << pixelAt(jpeg, 4, 28);
    }
}

// A CMYK file with a profile is converted through it, not by the plain formula (which would give the red quadrant).
TEST(JpegReader, CmykWithAProfileIsConvertedThroughIt)
{
    TestSupport::TempDir dir;
    JpegOptions cmyk;
    cmyk.cmyk = true;
    cmyk.icc = IccProfiles::CmykToMidGrey();
    WriteJpeg(dir.file("cmyk.jpg"), ImageFixtures::Pattern(32, 32), cmyk);
    JpegImage jpeg;
    QString reason;
    ASSERT_TRUE(JpegReader::Read(dir.file("cmyk.jpg"), jpeg, reason)) << reason.toStdString();
    EXPECT_EQ(jpeg.Profile, cmyk.icc);
    // The plain formula would give a red of 255 here, 136 away from 119 and far beyond the
    // tolerance of 24, so the two conversions cannot be confused.
    EXPECT_TRUE(near(pixelAt(jpeg, 4, 4), qRgb(119, 119, 119))) << std::hex << pixelAt(jpeg, 4, 4);
}

// A few kilobytes of arithmetic-coded data whose frame header claims 225 megapixels: within what arithmetic coding
// can give a byte of a flat picture, but far less than a bit a pixel, so it is refused before a row is decoded.
TEST(JpegReader, ArithmeticCodedFileFarTooSmallForALargeSizeIsRefused)
{
    constexpr int kSide = 15000;
    TestSupport::TempDir dir;
    const QString path = dir.file("arithmetic.jpg");
    JpegOptions o;
    o.arithmetic = true;
    // The Exif padding makes the file longer without adding picture data, which lifts it over the
    // per-byte allowance checked below.
    o.exif = QByteArray("Exif\0\0", 6) + QByteArray(4096, 'e');
    WriteJpeg(path, ImageFixtures::Pattern(32, 32), o);
    QByteArray bytes = ReadBytes(path);
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC9", 2)); // sequential, arithmetic-coded
    ASSERT_GT(sof, 0);
    // After the two marker bytes come a two-byte segment length and one byte of sample precision,
    // so height starts at offset 5 and width at 7, high byte first. 15000 is 0x3A98, stored as 3A
    // 98.
    bytes[sof + 5] = bytes[sof + 7] = char(kSide >> 8); // height, then width
    bytes[sof + 6] = bytes[sof + 8] = char(kSide & 0xFF);
    WriteBytes(path, bytes);
    // The per-byte allowance admits this size: only the bit-a-pixel rule for large pictures refuses it.
    const qint64 declared = qint64(kSide) * kSide;
    // These two guards tie the refusal to the intended rule. The second holds only while the file
    // is under 225,000,000 / 8 = 28,125,000 bytes.
    ASSERT_GT(bytes.size() * ReaderLimits::kJpegArithmeticPixelsPerByte, declared);
    ASSERT_LT(bytes.size() * 8, declared);

    JpegImage jpeg;
    QString reason;
    EXPECT_FALSE(JpegReader::Read(path, jpeg, reason));
    EXPECT_EQ(reason.toStdString(), "The file is far too small to hold the 15000 x 15000 pixels it declares");
    EXPECT_EQ(jpeg.Image, nullptr);
}

TEST(JpegReader, ReducedDecodeKeepsTheStoredSizeAndCoversTheBoxTwice)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("big.jpg"), ImageFixtures::Pattern(1200, 800));
    JpegImage jpeg;
    QString reason;
    ASSERT_TRUE(JpegReader::Read(dir.file("big.jpg"), jpeg, reason, QSize(64, 64)));
    // Width and Height keep reporting the stored size, while the decoded Image has its own,
    // smaller one.
    EXPECT_EQ(jpeg.Width, 1200);
    EXPECT_EQ(jpeg.Height, 800);
    EXPECT_EQ(jpeg.Image->Width(), 150); // 1/8 still holds twice the 64 x 43 the picture is fitted to
    EXPECT_EQ(jpeg.Image->Height(), 100);
}

TEST(JpegReader, ReductionNeverGoesBelowTwiceTheFittedSize)
{
    struct Case
    {
        int width, height, box, denominator;
    };
    // The larger side decides: 1024 / 8 is exactly twice the box of 64, but 1023 / 8 falls just
    // short, so only 4 is allowed. For 8000 x 100 the width limits the fit, so 8 is right although
    // the height shrinks to about 12. A box of 0 means no reduction.
    const Case cases[] = {
        { 4000, 3000, 64, 8 },
        { 1024, 1024, 64, 8 },
        { 1023, 1023, 64, 4 },
        { 100, 100, 64, 1 },
        { 8000, 100, 64, 8 },
        { 300, 300, 0, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegReader::ReductionFor(c.width, c.height, QSize(c.box, c.box)), c.denominator) << c.width;
}
