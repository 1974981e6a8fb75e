// Progressive JPEGs: a full read gives exactly the pixels of the same coefficients stored in one scan, a thumbnail
// at 1/8 is made from the DC scans alone, and a read that hands its rows over holds the coefficients compact.
#include "support/ImageFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include "platform/codecs/JpegReader.h"
#include "platform/LargeBuffer.h"
#include "platform/PictureOps.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// A photo-like picture, or one flat colour, which has no AC coefficients.
QImage progressivePhotoLike(int width, int height, bool flat = false)
{
    if (!flat)
        return NoisyGradient(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    return image;
}

// The largest difference of any channel, and where it is.
struct LargestDifference
{
    int largest = 0;
    QPoint at;
};

LargestDifference largestDifference(const QImage& a, const QImage& b)
{
    LargestDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int diff
                = std::max({ qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)) });
            if (diff > d.largest)
                d = { diff, QPoint(x, y) };
        }
    return d;
}

JpegImage readJpegFile(const QString& path, QSize box = {})
{
    JpegImage jpeg;
    QString reason;
    EXPECT_TRUE(JpegReader::Read(path, jpeg, reason, box)) << reason.toStdString();
    return jpeg;
}

// The file up to and including the header of its second scan: the first scan (all DC coefficients, as
// jpeg_simple_progression writes it) is whole, every later one missing.
QByteArray keepOnlyFirstScan(const QByteArray& file)
{
    const qsizetype first = file.indexOf("\xFF\xDA");
    const qsizetype second = file.indexOf("\xFF\xDA", first + 2);
    const int length = (uchar(file[second + 2]) << 8) | uchar(file[second + 3]);
    return file.left(second + 2 + length);
}

} // namespace

// Progressive and arithmetic-progressive files of sizes whose coefficient arrays are held in large buffers (the
// luma plane of 1200 x 900) or by the library (every plane of the small ones), read after one another as a run
// reads them: a flat picture after a busy one of its size gets the busy one's arrays, which must start zeroed.
TEST(JpegProgressiveRead, GivesThePixelsOfTheSameCoefficientsInOneScan)
{
    struct Case
    {
        int width, height;
        bool arithmetic;
        bool grayscale;
        bool flat;
    };
    const Case cases[] = {
        { 1200, 900, false, false, false },
        { 1200, 900, false, false, true },
        { 1203, 901, false, false, false },
        { 1200, 900, true, false, false },
        { 2100, 1000, false, true, false },
        { 2100, 1000, false, true, true },
        { 300, 200, false, false, false },
        { 17, 9, false, false, false },
    };
    const LargeBuffer::Reuse reuse;
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        const QImage image = progressivePhotoLike(c.width, c.height, c.flat);
        JpegOptions sequential;
        sequential.arithmetic = c.arithmetic;
        sequential.grayscale = c.grayscale;
        JpegOptions progressive = sequential;
        progressive.progressive = true;
        WriteJpeg(dir.file("sequential.jpg"), image, sequential);
        WriteJpeg(dir.file("progressive.jpg"), image, progressive);
        const JpegImage expected = readJpegFile(dir.file("sequential.jpg"));
        const JpegImage actual = readJpegFile(dir.file("progressive.jpg"));
        ASSERT_TRUE(expected.Image && actual.Image) << c.width;
        EXPECT_FALSE(actual.Damaged) << c.width;
        const LargestDifference d = largestDifference(actual.Image->Image(), expected.Image->Image());
        EXPECT_EQ(d.largest, 0) << c.width << " x " << c.height << " arithmetic " << c.arithmetic << " flat " << c.flat
                                << " first at " << d.at.x() << "," << d.at.y();
    }
}

// The DC scans are all a 1/8 thumbnail needs: a file whose later scans are gone gives the thumbnail without
// damage, within a few levels of the complete file's, while a full read of it is damaged.
TEST(JpegProgressiveRead, AThumbnailAtOneEighthNeedsOnlyTheDcScans)
{
    TestSupport::TempDir dir;
    const QImage image = progressivePhotoLike(1600, 1200);
    JpegOptions progressive;
    progressive.progressive = true;
    WriteJpeg(dir.file("whole.jpg"), image, progressive);
    WriteJpeg(dir.file("sequential.jpg"), image);
    QFile whole(dir.file("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    WriteBytes(dir.file("first-scan-only.jpg"), keepOnlyFirstScan(whole.readAll()));

    const JpegImage reference = readJpegFile(dir.file("sequential.jpg"), QSize(64, 64));
    ASSERT_EQ(reference.Image->Width(), 200);
    for (const char* name : { "whole.jpg", "first-scan-only.jpg" }) {
        const JpegImage thumbnail = readJpegFile(dir.file(name), QSize(64, 64));
        ASSERT_TRUE(thumbnail.Image) << name;
        EXPECT_EQ(thumbnail.Width, 1600) << name;
        EXPECT_EQ(thumbnail.Height, 1200) << name;
        EXPECT_EQ(thumbnail.Image->Image().size(), reference.Image->Image().size()) << name;
        EXPECT_FALSE(thumbnail.Damaged) << name;
        const LargestDifference d = largestDifference(thumbnail.Image->Image(), reference.Image->Image());
        EXPECT_LE(d.largest, 6) << name << " first at " << d.at.x() << "," << d.at.y();
    }
    EXPECT_TRUE(readJpegFile(dir.file("first-scan-only.jpg")).Damaged);
    // At 1/4 every scan counts.
    EXPECT_TRUE(readJpegFile(dir.file("first-scan-only.jpg"), QSize(300, 300)).Damaged);
}

// What a read ahead holds at its height: the picture, and for a progressive file the coefficient arrays, about
// three bytes a pixel more at 4:2:0.
TEST(JpegProgressiveRead, DecodingBytesCountTheCoefficientArraysOfAProgressiveFile)
{
    TestSupport::TempDir dir;
    const QImage image = progressivePhotoLike(1200, 900);
    JpegOptions progressive;
    progressive.progressive = true;
    WriteJpeg(dir.file("sequential.jpg"), image);
    WriteJpeg(dir.file("progressive.jpg"), image, progressive);
    WriteBytes(dir.file("none.jpg"), "no picture");
    // The picture as it is held, in whole huge pages; the arrays too, one buffer per component.
    const qint64 picture = PictureOps::NewImageFootprint(1200, 900);
    EXPECT_EQ(JpegReader::DecodingBytes(dir.file("sequential.jpg")), picture);
    const std::optional<qint64> bytes = JpegReader::DecodingBytes(dir.file("progressive.jpg"));
    ASSERT_TRUE(bytes);
    EXPECT_GE(*bytes, picture + 3 * 1200 * 900);
    EXPECT_LT(*bytes, picture + 4 * 1200 * 900 + 3 * qint64(LargeBuffer::kThreshold));
    EXPECT_EQ(JpegReader::DecodingBytes(dir.file("none.jpg")), std::nullopt);
}

namespace {

// Rows copied into a picture of their own, as a reader hands them over.
class CollectedRows : public PictureRows
{
public:
    explicit CollectedRows(QSize size)
        : m_image(size, QImage::Format_RGB32)
    {
    }
    void Row(quint32* pixels) override
    {
        std::memcpy(m_image.scanLine(m_row++), pixels, size_t(m_image.bytesPerLine()));
    }
    PictureRef Finish() override { return Picture::FromImage(std::move(m_image)); }

private:
    QImage m_image;
    int m_row = 0;
};

JpegImage readJpegRows(const QString& path)
{
    JpegImage jpeg;
    QString reason;
    EXPECT_TRUE(JpegReader::ReadRows(path, jpeg, reason, [](const JpegImage& header) {
        return std::make_unique<CollectedRows>(QSize(header.Width, header.Height));
    })) << reason.toStdString();
    return jpeg;
}

} // namespace

// A read that hands its rows over holds a progressive file's coefficients compact: the same pixels as a whole read
// (damaged ones too, whose rows block smoothing reads several at a time, a row past its window for a file of DC
// scans only), in far less memory than the flat arrays, and never more than its estimate, even for pure noise.
TEST(JpegProgressiveRead, ARowReadHoldsTheCoefficientsCompact)
{
    TestSupport::TempDir dir;
    JpegOptions progressive;
    progressive.progressive = true;
    JpegOptions grey = progressive, arithmetic = progressive;
    grey.grayscale = true;
    arithmetic.arithmetic = true;
    WriteJpeg(dir.file("photo.jpg"), progressivePhotoLike(1203, 901), progressive);
    WriteJpeg(dir.file("grey.jpg"), progressivePhotoLike(1200, 900), grey);
    WriteJpeg(dir.file("arithmetic.jpg"), progressivePhotoLike(1200, 900), arithmetic);
    WriteJpeg(dir.file("small.jpg"), progressivePhotoLike(17, 9), progressive);
    WriteJpeg(dir.file("cut.jpg"), progressivePhotoLike(1200, 900), progressive);
    Truncate(dir.file("cut.jpg"), ReadBytes(dir.file("cut.jpg")).size() / 2);
    WriteBytes(dir.file("first-scan-only.jpg"), keepOnlyFirstScan(ReadBytes(dir.file("photo.jpg"))));
    for (const char* name :
        { "photo.jpg", "grey.jpg", "arithmetic.jpg", "small.jpg", "cut.jpg", "first-scan-only.jpg" }) {
        const JpegImage whole = readJpegFile(dir.file(name));
        const JpegImage rows = readJpegRows(dir.file(name));
        ASSERT_TRUE(whole.Image && rows.Image) << name;
        EXPECT_EQ(rows.Damaged, whole.Damaged) << name;
        const LargestDifference d = largestDifference(rows.Image->Image(), whole.Image->Image());
        EXPECT_EQ(d.largest, 0) << name << " first at " << d.at.x() << "," << d.at.y();
    }
    EXPECT_TRUE(readJpegRows(dir.file("cut.jpg")).Damaged);

    if (!PeakMemory::MeasuresAllocations())
        GTEST_SKIP() << "a sanitizer's allocator holds memory of its own beside every allocation";
    QImage noise(2400, 1600, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    WriteJpeg(dir.file("large.jpg"), progressivePhotoLike(2400, 1600), progressive);
    WriteJpeg(dir.file("noise.jpg"), noise, progressive);
    const auto discard = [](const JpegImage&) {
        struct Discard : PictureRows
        {
            void Row(quint32*) override { }
            PictureRef Finish() override { return nullptr; }
        };
        return std::make_unique<Discard>();
    };
    const qint64 flatArrays
        = *JpegReader::DecodingBytes(dir.file("large.jpg")) - PictureOps::NewImageFootprint(2400, 1600);
    for (const char* name : { "large.jpg", "noise.jpg" }) {
        JpegImage jpeg;
        QString reason;
        ASSERT_TRUE(JpegReader::ReadRows(dir.file(name), jpeg, reason, discard)); // the library sets itself up once
        const qint64 base = PeakMemory::Reset();
        ASSERT_TRUE(JpegReader::ReadRows(dir.file(name), jpeg, reason, discard));
        const qint64 peak = PeakMemory::GrowthKiB(base) * 1024;
        EXPECT_LE(peak, *JpegReader::DecodingBytes(dir.file(name), true)) << name;
        if (std::string(name) == "large.jpg") {
            EXPECT_LT(peak, flatArrays / 3);
        }
    }
}
