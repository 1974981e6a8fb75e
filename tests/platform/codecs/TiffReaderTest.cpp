/*
 * Writes small TIFF files with the image fixtures and checks what TiffReader makes of them: tags,
 * profile, XMP, mask, row order and colour conversion. A test fills a TiffOptions, WriteTiff
 * stores a known pattern in a temporary folder, and the TiffImage that is read back is compared
 * with those options and with sampled pixels. The samples lie inside the pattern's coloured areas:
 * at 8 x 8, (1, 1) is red, (6, 1) green and (1, 6) blue.
 */
#include "support/IccProfiles.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "platform/codecs/TiffReader.h"

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace ImageFixtures;

namespace {

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is recorded here
// and the test carries on with whatever tiff holds.
TiffImage readTiff(const QString& path)
{
    TiffImage tiff;
    QString reason;
    EXPECT_TRUE(TiffReader::Read(path, tiff, reason)) << reason.toStdString();
    return tiff;
}

} // namespace

TEST(TiffReader, ReadsTheDescriptiveTagsProfileAndXmp)
{
    TestSupport::TempDir dir;
    TiffOptions o;
    // Every text differs from the others, so a reader that mixed up two tags would fail.
    o.texts = { { TIFFTAG_COPYRIGHT, "(c) Someone" }, { TIFFTAG_DATETIME, "2024:01:02 03:04:05" },
        { TIFFTAG_DOCUMENTNAME, "doc" }, { TIFFTAG_HOSTCOMPUTER, "host" }, { TIFFTAG_IMAGEDESCRIPTION, "desc" },
        { TIFFTAG_MODEL, "model" }, { TIFFTAG_PAGENAME, "page" }, { TIFFTAG_SOFTWARE, "soft" } };
    o.resolutionUnit = RESUNIT_CENTIMETER;
    // The two axes differ, here and in the positions below, so that swapped values show.
    o.xResolution = 118.0f;
    o.yResolution = 59.0f;
    o.xPosition = 1.5f;
    o.yPosition = 2.25f;
    // These bytes form no valid ICC profile, yet they must come back unchanged and must not stop
    // the picture from being read.
    o.icc = QByteArray(300, 'p');
    o.xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    WriteTiff(dir.file("tags.tif"), ImageFixtures::Pattern(10, 6), o);

    const TiffImage t = readTiff(dir.file("tags.tif"));
    ASSERT_TRUE(t.Image);
    EXPECT_EQ(t.Copyright, "(c) Someone");
    EXPECT_EQ(t.DateTime, "2024:01:02 03:04:05");
    EXPECT_EQ(t.DocumentName, "doc");
    EXPECT_EQ(t.HostComputer, "host");
    EXPECT_EQ(t.ImageDescription, "desc");
    EXPECT_EQ(t.Model, "model");
    EXPECT_EQ(t.PageName, "page");
    EXPECT_EQ(t.Software, "soft");
    EXPECT_EQ(t.ResolutionUnit, RESUNIT_CENTIMETER);
    EXPECT_FLOAT_EQ(t.XResolution, 118.0f);
    EXPECT_FLOAT_EQ(t.YResolution, 59.0f);
    EXPECT_FLOAT_EQ(t.XPosition, 1.5f);
    EXPECT_FLOAT_EQ(t.YPosition, 2.25f);
    EXPECT_EQ(t.Photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(t.PlanarConfig, PLANARCONFIG_CONTIG);
    EXPECT_EQ(t.SamplesPerPixel, 3);
    EXPECT_EQ(t.Orientation, 0); // absent
    EXPECT_EQ(t.Profile, o.icc);
    EXPECT_EQ(t.Xmp, o.xmp);
}

TEST(TiffReader, AbsentTagsReadAsEmptyOrZero)
{
    TestSupport::TempDir dir;
    WriteTiff(dir.file("bare.tif"), ImageFixtures::Pattern(4, 4));
    const TiffImage t = readTiff(dir.file("bare.tif"));
    // TIFF itself defines inches as the default unit; 0 shows that the tag was missing, which a
    // defaulted value would hide.
    EXPECT_EQ(t.ResolutionUnit, 0);
    EXPECT_EQ(t.XResolution, 0.0f);
    EXPECT_TRUE(t.Copyright.isEmpty() && t.Software.isEmpty() && t.Profile.isEmpty() && t.Xmp.isEmpty());
}

// The Orientation tag is recorded only: a writer copies it back, so applying it here would turn the output twice.
TEST(TiffReader, KeepsStoredRowOrderWhateverTheOrientation)
{
    TestSupport::TempDir dir;
    for (int orientation : { ORIENTATION_TOPLEFT, ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT, ORIENTATION_LEFTBOT }) {
        TiffOptions o;
        o.orientation = orientation;
        const QString path = dir.file(QStringLiteral("o%1.tif").arg(orientation));
        WriteTiff(path, ImageFixtures::Pattern(8, 8), o);
        const TiffImage t = readTiff(path);
        ASSERT_TRUE(t.Image) << orientation;
        EXPECT_EQ(t.Orientation, orientation);
        // Three corners are enough to expose a flip or turn. With BOTLEFT applied, for example,
        // the blue of (1, 6) would move up to (1, 1).
        EXPECT_EQ(t.Image->Image().pixel(1, 1), qRgb(255, 0, 0)) << orientation;
        EXPECT_EQ(t.Image->Image().pixel(1, 6), qRgb(0, 0, 255)) << orientation;
        EXPECT_EQ(t.Image->Image().pixel(6, 1), qRgb(0, 255, 0)) << orientation;
    }
}

TEST(TiffReader, UnassociatedAlphaBecomesTheMaskWithStraightColour)
{
    TestSupport::TempDir dir;
    TiffOptions o;
    o.alpha = true;
    WriteTiff(dir.file("alpha.tif"), ImageFixtures::Pattern(8, 8, true), o);
    const TiffImage t = readTiff(dir.file("alpha.tif"));
    ASSERT_TRUE(t.Image && t.Image->HasMask());
    EXPECT_EQ(t.SamplesPerPixel, 4);
    // The mask runs opposite to alpha: 0 is opaque, so alpha 0x80 in the green area becomes 255 -
    // 128 = 127.
    EXPECT_EQ(MaskAt(t.Image->Mask(), 1, 1), 0);
    EXPECT_EQ(MaskAt(t.Image->Mask(), 6, 1), 255 - 0x80);
    // Green stays near 255. Colour still multiplied by its alpha would be about 128 here.
    EXPECT_NEAR(qGreen(t.Image->Image().pixel(6, 1)), 255, 2);
}

TEST(TiffReader, ReadsOnlyTheFirstPageAndGreyAsRgb)
{
    TestSupport::TempDir dir;
    TiffOptions pages;
    pages.pages = 3;
    WriteTiff(dir.file("pages.tif"), ImageFixtures::Pattern(8, 8), pages);
    EXPECT_EQ(readTiff(dir.file("pages.tif")).Image->Image().pixel(1, 1), qRgb(255, 0, 0));

    TiffOptions grey;
    grey.grayscale = true;
    WriteTiff(dir.file("grey.tif"), ImageFixtures::Pattern(8, 8), grey);
    const TiffImage g = readTiff(dir.file("grey.tif"));
    EXPECT_EQ(g.Photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(g.SamplesPerPixel, 1);
    // Pure red as grey, with Qt's qGray weights: 255 * 11 / 32 = 87.6, cut to 87, the same in all
    // three channels.
    EXPECT_EQ(g.Image->Image().pixel(1, 1), qRgb(87, 87, 87));
}

// CMYK with a profile is converted through it (every ink to mid grey here); without one, by the plain formula.
TEST(TiffReader, CmykIsConvertedThroughItsProfile)
{
    TestSupport::TempDir dir;
    TiffOptions plain;
    plain.cmyk = true;
    TiffOptions profiled = plain;
    profiled.icc = IccProfiles::CmykToMidGrey();
    WriteTiff(dir.file("plain.tif"), ImageFixtures::Pattern(16, 16), plain);
    WriteTiff(dir.file("profiled.tif"), ImageFixtures::Pattern(16, 16), profiled);
    TiffImage tiff;
    QString reason;
    ASSERT_TRUE(TiffReader::Read(dir.file("plain.tif"), tiff, reason)) << reason.toStdString();
    const QRgb red = tiff.Image->Image().pixel(2, 2);
    EXPECT_GT(qRed(red), 200);
    EXPECT_LT(qGreen(red), 60);
    // The second read goes into the same tiff, so the checks below also need Read to replace the
    // first file's picture and profile.
    ASSERT_TRUE(TiffReader::Read(dir.file("profiled.tif"), tiff, reason)) << reason.toStdString();
    const QRgb grey = tiff.Image->Image().pixel(2, 2);
    // The accepted range is 107 to 131, well below the red above 200 that the plain formula gave
    // for the same pixel.
    EXPECT_NEAR(qRed(grey), 119, 12);
    EXPECT_NEAR(qGreen(grey), 119, 12);
    EXPECT_EQ(tiff.Profile, profiled.icc);
}
