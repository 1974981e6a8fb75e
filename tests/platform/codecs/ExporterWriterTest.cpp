#include "platform/codecs/ExporterWriter.h"

#include "platform/codecs/WriterTestSupport.h"
#include "support/TestSupport.h"

using namespace WriterTest;

namespace {

// What a picture looks like once written without its mask.
QImage opaque(const Picture& picture)
{
    return picture.Image().convertToFormat(QImage::Format_ARGB32);
}

// Exports into a file of dir and gives its bytes (empty, the failure recorded, when the export fails).
QByteArray exported(const char* typeCode, const Picture& picture, int quality, const TestSupport::TempDir& dir)
{
    const QString path = dir.file("export");
    const Codecs::ExportResult result = Codecs::Export(typeCode, picture, quality, path);
    EXPECT_EQ(result.lastError, 0) << typeCode << ": " << result.reason.toStdString();
    return result.lastError == 0 ? ReadAll(path) : QByteArray();
}

const char* const kTypeCodes[] = { "8BPS", "PICT", "BMPf", ".SGI", "TPIC", "jp2 ", "PNTG", "qtif" };

} // namespace

struct MagickCase
{
    const char* typeCode;
    const char* readAs; // the format to tell ImageMagick when it cannot tell from the content
    const char* identifiedAs;
};

class ExportThroughMagick : public ::testing::TestWithParam<MagickCase>
{
};

TEST_P(ExportThroughMagick, GivesAValidLosslessFileOfTheFormat)
{
    const MagickCase c = GetParam();
    EnsureMagick();
    TestSupport::TempDir dir;
    const PictureRef picture = MakePicture(37, 23, false);
    const QByteArray file = exported(c.typeCode, *picture, 1024, dir);
    EXPECT_EQ(Identify(dir.file("export"), c.readAs), QString("%1 37 23").arg(c.identifiedAs));
    QString where;
    EXPECT_EQ(MaxChannelDifference(DecodeWithMagick(file, c.readAs), opaque(*picture), &where), 0)
        << where.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportThroughMagick,
    ::testing::Values(MagickCase { "8BPS", "", "PSD" }, MagickCase { "PICT", "PICT", "PICT" },
        MagickCase { "BMPf", "", "BMP3" }, MagickCase { ".SGI", "", "SGI" }, MagickCase { "TPIC", "TGA", "TGA" },
        MagickCase { "jp2 ", "", "JP2" }));

TEST(Export, PhotoshopKeepsTheMaskAsAlphaInTheLayerAndTheComposite)
{
    EnsureMagick();
    const PictureRef picture = MakePicture(20, 10, true);
    picture->MaskCreate().fill(90); // translucent everywhere: no colour is lost under full transparency
    TestSupport::TempDir dir;
    const QByteArray file = exported("8BPS", *picture, 1024, dir);
    // Reading back a translucent layer, ImageMagick may round a channel by one.
    QString where;
    EXPECT_LE(MaxChannelDifference(DecodeWithMagick(file, "", 1), picture->ToARGB(), &where), 1)
        << "layer " << where.toStdString();
    EXPECT_LE(MaxChannelDifference(DecodeWithMagick(file, "", 0), picture->ToARGB(), &where), 1)
        << "composite " << where.toStdString();
}

TEST(Export, LowerQualityGivesASmallerJpeg2000)
{
    EnsureMagick();
    const PictureRef picture = MakePicture(64, 64, false);
    TestSupport::TempDir dir;
    const QByteArray lossless = exported("jp2 ", *picture, 1024, dir);
    const QByteArray lossy = exported("jp2 ", *picture, 512, dir);
    EXPECT_LT(lossy.size(), lossless.size());
    EXPECT_EQ(DecodeWithMagick(lossy).size(), QSize(64, 64));
}

TEST(Export, FailuresLeaveNoFileOfOthersTouchedAndNeverPassForSuccess)
{
    EnsureMagick();
    TestSupport::TempDir dir;
    const PictureRef picture = MakePicture(40, 30, true);

    const Codecs::ExportResult unknown = Codecs::Export("WXYZ", *picture, 1024, dir.file("unknown"));
    EXPECT_EQ(unknown.lastError, Codecs::kExportUnknownType);
    EXPECT_FALSE(QFile::exists(dir.file("unknown"))) << "nothing is created for a type without an exporter";

    // A link put at the name by someone else is refused and its target kept, whichever encoder would write.
    WriteAll(dir.file("victim"), "keep me");
    ASSERT_TRUE(QFile::link(dir.file("victim"), dir.file("link")));
    for (const char* typeCode : kTypeCodes) {
        const Codecs::ExportResult linked = Codecs::Export(typeCode, *picture, 1024, dir.file("link"));
        EXPECT_EQ(linked.lastError, Codecs::kExportCannotOpen) << typeCode;
        EXPECT_FALSE(linked.reason.isEmpty()) << typeCode;
    }
    EXPECT_EQ(ReadAll(dir.file("victim")), "keep me");

    // A full disk, met by an encoder's own write or, for a small file still in the stream's buffer, by the close.
    const FileSizeLimit full(128);
    for (const PictureRef& written : { picture, MakePicture(200, 150, true) })
        for (const char* typeCode : kTypeCodes) {
            const Codecs::ExportResult failed = Codecs::Export(typeCode, *written, 1024, dir.file("full"));
            EXPECT_EQ(failed.lastError, Codecs::kExportFailed) << typeCode << " " << written->Width();
            EXPECT_FALSE(failed.reason.isEmpty()) << typeCode << " " << written->Width();
        }
}

TEST(MacPaint, RoundTripsThroughImageMagicksReaderCentredOnAWhitePage)
{
    // Black and white only, so the dithering leaves every pixel as it is: blocks give PackBits runs, the noise
    // rows give literals.
    const int w = 100, h = 60;
    PictureRef picture = Picture::New(w, h);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto* px = reinterpret_cast<QRgb*>(picture->Image().scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool black = y < 20 ? ((x / 8 + y / 8) % 2 == 0) : y < 40 ? ((seed >> 16) & 1) : x < 50;
            px[x] = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    TestSupport::TempDir dir;
    const QByteArray file = exported("PNTG", *picture, 1024, dir);
    EXPECT_EQ(Identify(dir.file("export"), "MAC"), "MAC 576 720");
    // The envelope's header gives the document's size, filled in once the rows are written; the document is padded
    // to whole blocks of 128 bytes.
    ASSERT_GT(file.size(), 128);
    EXPECT_EQ(file.size() % 128, 0);
    EXPECT_EQ((qFromBigEndian<quint32>(file.constData() + 83) + 127) / 128 * 128, quint32(file.size() - 128));

    const QImage page = DecodeWithMagick(file, "MAC");
    ASSERT_EQ(page.size(), QSize(576, 720));
    QImage expected(576, 720, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            expected.setPixel((576 - w) / 2 + x, (720 - h) / 2 + y, picture->Image().pixel(x, y));
    QString where;
    EXPECT_EQ(MaxChannelDifference(page, expected, &where), 0) << where.toStdString();
}

TEST(MacPaint, ScalesALargePictureDownToThePageAndDithersGrey)
{
    PictureRef picture = Picture::New(1152, 720); // twice the page width: fills the width, half the height
    picture->Image().fill(qRgb(128, 128, 128));
    TestSupport::TempDir dir;
    const QImage page = DecodeWithMagick(exported("PNTG", *picture, 1024, dir), "MAC");
    ASSERT_EQ(page.size(), QSize(576, 720));
    int black = 0;
    for (int y = 180; y < 540; ++y)
        for (int x = 0; x < 576; ++x)
            black += qRed(page.pixel(x, y)) == 0;
    EXPECT_NEAR(black / double(576 * 360), 0.5, 0.02);
    EXPECT_EQ(qRed(page.pixel(288, 100)), 255) << "above the picture the page stays white";
}

TEST(QuickTimeImage, IsAnImageDescriptionAtomThenTheImageDataAtom)
{
    struct Case
    {
        int quality;
        const char* codec;
    };
    TestSupport::TempDir dir;
    const PictureRef picture = MakePicture(50, 30, true);
    for (const Case c : { Case { 1024, "png " }, Case { 512, "jpeg" } }) {
        const QByteArray f = exported("qtif", *picture, c.quality, dir);

        // Atoms: 32-bit big-endian size (header included), four-character type; they tile the file exactly.
        std::vector<std::pair<QByteArray, QByteArray>> atoms;
        for (qsizetype at = 0; at < f.size();) {
            ASSERT_LE(at + 8, f.size());
            const quint32 size = qFromBigEndian<quint32>(f.constData() + at);
            ASSERT_GE(size, 8u);
            ASSERT_LE(at + qsizetype(size), f.size());
            atoms.emplace_back(f.mid(at + 4, 4), f.mid(at + 8, size - 8));
            at += size;
        }
        ASSERT_EQ(atoms.size(), 2u);
        ASSERT_EQ(atoms[0].first, "idsc");
        ASSERT_EQ(atoms[1].first, "idat");

        const QByteArray& d = atoms[0].second;
        ASSERT_EQ(d.size(), 86);
        auto be16 = [&](int at) { return qFromBigEndian<quint16>(d.constData() + at); };
        auto be32 = [&](int at) { return qFromBigEndian<quint32>(d.constData() + at); };
        EXPECT_EQ(be32(0), 86u) << "description size";
        EXPECT_EQ(d.mid(4, 4), c.codec);
        EXPECT_EQ(be16(32), 50) << "width";
        EXPECT_EQ(be16(34), 30) << "height";
        EXPECT_EQ(be32(36), 0x00480000u) << "72 dpi";
        EXPECT_EQ(be32(40), 0x00480000u);
        EXPECT_EQ(be32(44), quint32(atoms[1].second.size())) << "data size";
        EXPECT_EQ(be16(48), 1) << "frame count";
        EXPECT_LE(uchar(d[50]), 31) << "Pascal name length";
        EXPECT_EQ(be16(82), 24) << "depth";
        EXPECT_EQ(be16(84), 0xFFFF) << "no colour table";

        const QImage image = QImage::fromData(atoms[1].second);
        ASSERT_EQ(image.size(), QSize(50, 30)) << c.codec;
        if (c.quality == 1024) {
            EXPECT_EQ(MaxChannelDifference(image, opaque(*picture)), 0);
        }
    }
}
