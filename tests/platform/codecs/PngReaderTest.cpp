/*
 * Checks PngReader on PNG files written by WritePng from a generated picture. The read helper
 * turns a path into a PngImage, and the tests compare its header values, pixels, mask and ICC
 * profile with the PngOptions used for writing. PNG is lossless, so pixels are compared exactly,
 * with no tolerance.
 */
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "platform/codecs/PngReader.h"

#include <gtest/gtest.h>

#include <png.h>

using namespace ImageFixtures;

namespace {

// A failed read is recorded but does not end the test, since a fatal ASSERT cannot be used in a
// function that returns a value. Callers that go on to use Image must therefore assert it first.
PngImage read(const QString& path)
{
    PngImage png;
    QString reason;
    EXPECT_TRUE(PngReader::Read(path, png, reason)) << reason.toStdString();
    return png;
}

} // namespace

TEST(PngReader, ReportsHeaderValuesAndPassCount)
{
    struct Case
    {
        const char* name;
        PngOptions options;
        int passes;
        bool mask;
        QRgb topLeft;
    };
    PngOptions rgb, adam7, grey16, palette;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    adam7.interlace = true;
    grey16.colorType = PNG_COLOR_TYPE_GRAY;
    grey16.bitDepth = 16;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.transparentIndex0 = true;
    // Seven passes are those of Adam7; a file without interlacing has one. A mask is expected from
    // an alpha channel and also from a palette with a transparent entry. The grey value is qGray
    // of pure red, 255 * 11 / 32 = 87, here brought down from 16 bits.
    const Case cases[] = {
        { "rgba", {}, 1, true, qRgb(255, 0, 0) },
        { "rgb", rgb, 1, false, qRgb(255, 0, 0) },
        { "adam7", adam7, 7, true, qRgb(255, 0, 0) },
        { "grey16", grey16, 1, false, qRgb(87, 87, 87) },
        { "palette-trns", palette, 1, true, qRgb(255, 0, 0) },
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name) + ".png");
        WritePng(path, ImageFixtures::Pattern(20, 12, true), c.options);
        const PngImage png = read(path);
        ASSERT_TRUE(png.Image) << c.name;
        EXPECT_EQ(png.BitDepth, c.options.bitDepth) << c.name;
        EXPECT_EQ(png.ColorType, c.options.colorType) << c.name;
        EXPECT_EQ(png.InterlaceType, c.options.interlace ? 1 : 0) << c.name;
        EXPECT_EQ(png.Interlacing, c.passes) << c.name;
        EXPECT_EQ(png.Image->HasMask(), c.mask) << c.name;
        // qRgb sets alpha to 255, so this also requires the colour image to be opaque, even where
        // the file has alpha.
        EXPECT_EQ(png.Image->Image().pixel(2, 2), c.topLeft) << c.name << std::hex << png.Image->Image().pixel(2, 2);
        EXPECT_FALSE(png.Damaged) << c.name;
    }
}

TEST(PngReader, AlphaBecomesTheMaskAndColourStaysStraight)
{
    TestSupport::TempDir dir;
    WritePng(dir.file("a.png"), ImageFixtures::Pattern(20, 12, true));
    const PngImage png = read(dir.file("a.png"));
    ASSERT_TRUE(png.Image && png.Image->HasMask());
    EXPECT_EQ(MaskAt(png.Image->Mask(), 2, 2), 0); // opaque
    // The mask is the inverse of alpha: opaque gives 0, and an alpha of 0x80 gives 255 - 128 =
    // 127.
    EXPECT_EQ(MaskAt(png.Image->Mask(), 15, 2), 255 - 0x80);
    // Premultiplied by that alpha, the green would be about 128.
    EXPECT_EQ(qGreen(png.Image->Image().pixel(15, 2)), 255); // not premultiplied
}

TEST(PngReader, KeepsTheIccProfileWithItsName)
{
    TestSupport::TempDir dir;
    PngOptions o;
    o.iccName = "Test Profile";
    // libpng checks the profile's header (length, class, colour space, "acsp") and its tag table; one tag holds
    // the rest. A profile this long also keeps libpng's writer from choosing a zlib window its reader refuses.
    QByteArray icc(3000, '\0');
    // ICC numbers are big-endian: 3000 is 0x0BB8 and is stored as 00 00 0B B8.
    const auto put32 = [&icc](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            icc[at + i] = char(v >> (24 - 8 * i));
    };
    put32(0, 3000);
    icc.replace(12, 4, "mntr");
    icc.replace(16, 4, "RGB ");
    icc.replace(20, 4, "XYZ ");
    icc.replace(36, 4, "acsp");
    put32(68, 0x0000F6D6); // D50 illuminant
    put32(72, 0x00010000);
    put32(76, 0x0000D32D);
    // One tag is declared. Its 12-byte entry follows the 128-byte header and the 4-byte count, so
    // its data starts at 144 and runs to the end, 2856 bytes.
    put32(128, 1);
    icc.replace(132, 4, "wtpt");
    put32(136, 144);
    put32(140, 3000 - 144);
    for (int i = 150; i < 3000; ++i)
        icc[i] = char(i * 7);
    o.icc = icc;
    WritePng(dir.file("icc.png"), ImageFixtures::Pattern(8, 8), o);
    const PngImage png = read(dir.file("icc.png"));
    EXPECT_TRUE(png.HasProfile);
    EXPECT_EQ(png.ProfileName, QByteArray("Test Profile"));
    EXPECT_EQ(png.ProfileCompression, 0);
    EXPECT_EQ(png.Profile, icc);

    // A file without a profile must leave the flag unset and both fields empty.
    WritePng(dir.file("plain.png"), ImageFixtures::Pattern(8, 8));
    const PngImage plain = read(dir.file("plain.png"));
    EXPECT_FALSE(plain.HasProfile);
    EXPECT_TRUE(plain.ProfileName.isEmpty() && plain.Profile.isEmpty());
}
