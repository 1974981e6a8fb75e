#include "platform/codecs/TiffWriter.h"

#include "platform/codecs/WriterTestSupport.h"
#include "support/TestSupport.h"

#include <tiffio.h>

using namespace WriterTest;

namespace {

struct TiffFile
{
    explicit TiffFile(const QString& path)
        : tiff(TIFFOpen(path.toLocal8Bit().constData(), "r"))
    {
    }
    ~TiffFile()
    {
        if (tiff)
            TIFFClose(tiff);
    }
    uint16_t u16(uint32_t tag) const
    {
        uint16_t v = 0;
        TIFFGetField(tiff, tag, &v);
        return v;
    }
    std::optional<QByteArray> text(uint32_t tag) const
    {
        const char* v = nullptr;
        if (!TIFFGetField(tiff, tag, &v))
            return std::nullopt;
        return QByteArray(v);
    }
    QByteArray blob(uint32_t tag) const
    {
        uint32_t n = 0;
        const void* v = nullptr;
        if (!TIFFGetField(tiff, tag, &n, &v))
            return {};
        return QByteArray(static_cast<const char*>(v), n);
    }
    // The pixels as ARGB, read by scanline (the file's own layout: 8-bit RGB or RGBA, contiguous).
    QImage pixels() const
    {
        uint32_t w = 0, h = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
        const int spp = u16(TIFFTAG_SAMPLESPERPIXEL);
        QImage out(int(w), int(h), QImage::Format_ARGB32);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
        for (uint32_t y = 0; y < h; ++y) {
            TIFFReadScanline(tiff, row.data(), y, 0);
            auto* px = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* s = row.data() + x * spp;
                px[x] = qRgba(s[0], s[1], s[2], spp == 4 ? s[3] : 255);
            }
        }
        return out;
    }
    TIFF* tiff;
};

} // namespace

class TiffRoundTrip : public ::testing::TestWithParam<bool>
{
};

TEST_P(TiffRoundTrip, WritesItsOwnLayoutTagsAndKeepsTheMaskAsUnassociatedAlpha)
{
    const bool mask = GetParam();
    TestSupport::TempDir dir;
    const PictureRef picture = MakePicture(45, 30, mask);
    Codecs::TiffWriter writer;
    ASSERT_TRUE(writer.Create(dir.file("t.tiff")));
    ASSERT_TRUE(writer.WriteRGB(*picture)) << writer.LastError().toStdString();
    writer.Close();

    TiffFile file(dir.file("t.tiff"));
    ASSERT_NE(file.tiff, nullptr);
    EXPECT_EQ(file.u16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
    EXPECT_EQ(file.u16(TIFFTAG_SAMPLESPERPIXEL), mask ? 4 : 3);
    EXPECT_EQ(file.u16(TIFFTAG_BITSPERSAMPLE), 8);
    EXPECT_EQ(file.u16(TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
    if (mask) {
        uint16_t count = 0;
        uint16_t* kinds = nullptr;
        ASSERT_TRUE(TIFFGetField(file.tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds));
        ASSERT_EQ(count, 1);
        EXPECT_EQ(kinds[0], EXTRASAMPLE_UNASSALPHA);
    }
    QString where;
    EXPECT_EQ(MaxChannelDifference(file.pixels(), picture->ToARGB(), &where), 0) << where.toStdString();
    EXPECT_EQ(Identify(dir.file("t.tiff")), "TIFF 45 30");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMask, TiffRoundTrip, ::testing::Bool());

TEST(TiffWriter, WritesTheGivenTagsProfileAndXmpAndSkipsTheOthers)
{
    TestSupport::TempDir dir;
    Codecs::TiffTags tags;
    tags.copyright = "(c) Someone";
    tags.dateTime = "2024:05:06 07:08:09";
    tags.hostComputer = "";
    tags.model = "Camera";
    tags.orientation = 6;
    tags.horizontalPosition = 1.5f;
    tags.verticalPosition = 0.0f;
    tags.software = "Scanner 1.0";
    const QByteArray icc = QByteArray(3000, 'c');
    const QByteArray xmp = "<x:xmpmeta>tiff</x:xmpmeta>";

    Codecs::TiffWriter writer;
    ASSERT_TRUE(writer.Create(dir.file("tags.tiff")));
    writer.SetTags(tags);
    ASSERT_TRUE(writer.SetColorProfile(icc));
    ASSERT_TRUE(writer.SetXMP(xmp));
    ASSERT_TRUE(writer.WriteRGB(*MakePicture(8, 8, false)));
    writer.Close();

    TiffFile file(dir.file("tags.tiff"));
    ASSERT_NE(file.tiff, nullptr);
    EXPECT_EQ(file.text(TIFFTAG_COPYRIGHT), "(c) Someone");
    EXPECT_EQ(file.text(TIFFTAG_DATETIME), "2024:05:06 07:08:09");
    EXPECT_EQ(file.text(TIFFTAG_HOSTCOMPUTER), "") << "an empty value given is still written";
    EXPECT_EQ(file.text(TIFFTAG_MODEL), "Camera");
    EXPECT_EQ(file.text(TIFFTAG_SOFTWARE), "Scanner 1.0");
    EXPECT_EQ(file.text(TIFFTAG_DOCUMENTNAME), std::nullopt);
    EXPECT_EQ(file.text(TIFFTAG_IMAGEDESCRIPTION), std::nullopt);
    EXPECT_EQ(file.text(TIFFTAG_PAGENAME), std::nullopt);
    EXPECT_EQ(file.u16(TIFFTAG_ORIENTATION), 6);
    float x = 0, y = -1;
    EXPECT_TRUE(TIFFGetField(file.tiff, TIFFTAG_XPOSITION, &x));
    EXPECT_TRUE(TIFFGetField(file.tiff, TIFFTAG_YPOSITION, &y));
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_EQ(file.blob(TIFFTAG_ICCPROFILE), icc);
    EXPECT_EQ(file.blob(TIFFTAG_XMLPACKET), xmp);
}

TEST(TiffWriter, LeavesOutAnOrientationThatIsNone)
{
    TestSupport::TempDir dir;
    Codecs::TiffTags tags;
    tags.orientation = 0; // a source without the tag
    Codecs::TiffWriter writer;
    ASSERT_TRUE(writer.Create(dir.file("o.tiff")));
    writer.SetTags(tags);
    ASSERT_TRUE(writer.WriteRGB(*MakePicture(4, 4, false)));
    writer.Close();
    TiffFile file(dir.file("o.tiff"));
    uint16_t orientation = 0;
    EXPECT_FALSE(TIFFGetField(file.tiff, TIFFTAG_ORIENTATION, &orientation));
}

TEST(TiffWriter, FailsToCreateInAMissingFolder)
{
    TestSupport::TempDir dir;
    Codecs::TiffWriter writer;
    EXPECT_FALSE(writer.Create(dir.file("missing/t.tiff")));
    EXPECT_FALSE(writer.LastError().isEmpty());
    EXPECT_FALSE(writer.WriteRGB(*MakePicture(4, 4, false)));
}
