/*
 * Writes pictures with Codecs::TiffWriter and inspects the closed file through libtiff and
 * ImageMagick's identify. The calls run in a fixed order: Create, then the optional tags, profile
 * and XMP, then WriteRGB and Close, and only after that is the file opened for checking. The tests
 * cover the pixel layout, which tags are written or left out, and what happens when the file
 * cannot be created.
 */
#include "platform/codecs/TiffWriter.h"

#include "platform/codecs/TiffTestFile.h"
#include "platform/codecs/WriterTestSupport.h"
#include "support/IccProfiles.h"
#include "support/TestSupport.h"

using namespace WriterTest;

// The parameter says whether the picture has a mask, and so whether the file should hold four
// samples per pixel or three.
class TiffRoundTrip : public ::testing::TestWithParam<bool>
{
};

TEST_P(TiffRoundTrip, WritesItsOwnLayoutTagsAndKeepsTheMaskAsUnassociatedAlpha)
{
    const bool mask = GetParam();
    TestSupport::TempDir dir;
    // With a mask, its values climb from 0 at x = 0 through 127 at x = 22 to 255 at x = 44, so
    // partly clear pixels are tested as well as the extremes.
    const PictureRef picture = MakePicture(45, 30, mask);
    Codecs::TiffWriter writer;
    ASSERT_TRUE(writer.Create(dir.file("t.tiff")));
    const Codecs::WriteResult written = writer.WriteRGB(*picture);
    ASSERT_TRUE(written) << written.reason.toStdString();
    writer.Close();

    TiffFile file(dir.file("t.tiff"));
    ASSERT_NE(file.tiff, nullptr);
    EXPECT_EQ(file.u16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
    EXPECT_EQ(file.u16(TIFFTAG_SAMPLESPERPIXEL), mask ? 4 : 3);
    EXPECT_EQ(file.u16(TIFFTAG_BITSPERSAMPLE), 8);
    EXPECT_EQ(file.u16(TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
    // Four samples alone do not tell a reader what the fourth one is. EXTRASAMPLES does, and the
    // unassociated kind says that the colours are not multiplied by alpha.
    if (mask) {
        uint16_t count = 0;
        uint16_t* kinds = nullptr;
        ASSERT_TRUE(TIFFGetField(file.tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds));
        ASSERT_EQ(count, 1);
        EXPECT_EQ(kinds[0], EXTRASAMPLE_UNASSALPHA);
    }
    QString where;
    // No tolerance: colours and alpha must come back exactly. Images of different size give 256,
    // so this checks the dimensions too.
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
    // Set but empty, unlike documentName, imageDescription and pageName, which are left unset and
    // must not appear in the file.
    tags.hostComputer = "";
    tags.model = "Camera";
    tags.orientation = 6;
    tags.horizontalPosition = 1.5f;
    // Zero is a real position here, not a sign that the value is missing.
    tags.verticalPosition = 0.0f;
    tags.software = "Scanner 1.0";
    const QByteArray icc = IccProfiles::PaddedRgb(3000);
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
    // Comparing with nullopt demands that the tag is absent; an empty string would fail.
    EXPECT_EQ(file.text(TIFFTAG_DOCUMENTNAME), std::nullopt);
    EXPECT_EQ(file.text(TIFFTAG_IMAGEDESCRIPTION), std::nullopt);
    EXPECT_EQ(file.text(TIFFTAG_PAGENAME), std::nullopt);
    EXPECT_EQ(file.u16(TIFFTAG_ORIENTATION), 6);
    // y starts at -1 so that a 0 read from the file differs from a variable that was left
    // untouched.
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
    // Asks libtiff directly, because u16 returns 0 both for a missing tag and for a stored 0.
    EXPECT_FALSE(TIFFGetField(file.tiff, TIFFTAG_ORIENTATION, &orientation));
}

TEST(TiffWriter, FailsToCreateInAMissingFolder)
{
    TestSupport::TempDir dir;
    Codecs::TiffWriter writer;
    const Codecs::WriteResult created = writer.Create(dir.file("missing/t.tiff"));
    EXPECT_FALSE(created);
    // The reason is the system's own text for the error, and the writer is not expected to create
    // the folder.
    EXPECT_EQ(created.reason, "No such file or directory");
    // Writing after a failed Create must report failure instead of crashing.
    EXPECT_FALSE(writer.WriteRGB(*MakePicture(4, 4, false)));
}
