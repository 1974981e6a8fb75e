/*
 * Checks Codecs::WriteJpeg by taking the written files apart again. JpegSegments splits a file
 * into marker and payload pairs, from which the tests compare the Exif, XMP, ICC and JFIF data
 * with what was asked for in JpegWriteOptions. The failure test instead looks at the result's
 * errorCode, which carries libjpeg's own message codes.
 */
#include "platform/codecs/JpegWriter.h"

#include "platform/codecs/WriterTestSupport.h"
#include "support/IccProfiles.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <map>

using namespace WriterTest;

namespace {

// As 31 is odd, 256 bytes in a row all differ, so shifted or lost data shows up in a comparison.
// The seed sets the first byte: seed 1 gives 1, 32, 63.
QByteArray pattern(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) & 0xFF);
    return data;
}

// The ICC profile put back together from its APP2 chunks, in their sequence order.
QByteArray iccFromSegments(const std::vector<std::pair<int, QByteArray>>& segments)
{
    // After the 12-byte identifier, byte 12 is the chunk's sequence number and byte 13 the chunk
    // count, so profile data starts at 14. The map sorts by sequence number, whatever order the
    // segments had in the file. With no ICC segments the result is empty.
    std::map<int, QByteArray> parts;
    for (const auto& [marker, payload] : segments)
        if (marker == 0xE2 && payload.startsWith(QByteArray("ICC_PROFILE\0", 12)))
            parts[uchar(payload[12])] = payload.mid(14);
    QByteArray icc;
    for (const auto& [seq, part] : parts)
        icc += part;
    return icc;
}

} // namespace

TEST(JpegWriter, CarriesExifXmpAndAMultiSegmentIccProfileByteForByte)
{
    TestSupport::TempDir dir;
    Codecs::JpegWriteOptions options;
    options.quality = 90;
    options.exif = QByteArray("Exif\0\0", 6) + pattern(3000, 1);
    // The length of 29 takes in the literal's own closing NUL, which must stand between the
    // identifier and the packet.
    options.xmp = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + "<x:xmpmeta>tarnwick</x:xmpmeta>";
    options.icc = IccProfiles::PaddedRgb(150000); // three APP2 segments
    const PictureRef picture = MakePicture(64, 48, true);
    const Codecs::JpegWriteResult result = Codecs::WriteJpeg(dir.file("m.jpg"), *picture, options);
    ASSERT_TRUE(result.ok()) << result.reason.toStdString();

    const auto segments = JpegSegments(ReadAll(dir.file("m.jpg")));
    std::vector<QByteArray> app1;
    for (const auto& [marker, payload] : segments)
        if (marker == 0xE1)
            app1.push_back(payload);
    // Exif and XMP share the APP1 marker, so the test tells them apart by order: Exif first, then
    // XMP.
    ASSERT_EQ(app1.size(), 2u);
    EXPECT_EQ(app1[0], options.exif);
    EXPECT_EQ(app1[1], options.xmp);
    EXPECT_EQ(iccFromSegments(segments), options.icc);
    EXPECT_EQ(Identify(dir.file("m.jpg")), "JPEG 64 48");

    const QImage decoded(dir.file("m.jpg"));
    ASSERT_EQ(decoded.size(), QSize(64, 48));
}

TEST(JpegWriter, WritesTheJfifDensityKeptWithinItsSixteenBits)
{
    struct Case
    {
        int x, y, unit, wantX, wantY;
    };
    // The last case goes past both ends of the range: 100000 is cut to 65535, and 0 is raised to
    // 1.
    const Case cases[] = { { 300, 300, 1, 300, 300 }, { 72, 28, 2, 72, 28 }, { 100000, 0, 0, 65535, 1 } };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        Codecs::JpegWriteOptions options;
        options.xDensity = c.x;
        options.yDensity = c.y;
        options.densityUnit = c.unit;
        ASSERT_TRUE(Codecs::WriteJpeg(dir.file("d.jpg"), *MakePicture(8, 8, false), options).ok());
        const auto segments = JpegSegments(ReadAll(dir.file("d.jpg")));
        ASSERT_GE(segments.size(), 1u);
        // JFIF is expected to be the first segment. Its identifier takes 5 bytes and the version
        // 2, which puts the unit at 7 and the big-endian densities at 8 and 10.
        const QByteArray& jfif = segments[0].second;
        ASSERT_TRUE(jfif.startsWith(QByteArray("JFIF\0", 5)));
        EXPECT_EQ(uchar(jfif[7]), c.unit) << c.x;
        EXPECT_EQ(qFromBigEndian<quint16>(jfif.constData() + 8), c.wantX) << c.x;
        EXPECT_EQ(qFromBigEndian<quint16>(jfif.constData() + 10), c.wantY) << c.x;
    }
}

TEST(JpegWriter, ReportsTheLibraryCodeOfAFailure)
{
    TestSupport::TempDir dir;
    Codecs::JpegWriteOptions options;
    // A segment's 16-bit length counts its own two bytes, leaving 65533 for the payload; this one
    // has 70006.
    options.exif = QByteArray("Exif\0\0", 6) + pattern(70000, 3); // too long for one segment
    Codecs::JpegWriteResult result = Codecs::WriteJpeg(dir.file("big.jpg"), *MakePicture(8, 8, false), options);
    EXPECT_EQ(result.errorCode, JERR_BAD_LENGTH);
    EXPECT_FALSE(result.reason.isEmpty());

    // The folder "none" does not exist, so this failure comes from the file and not from the
    // options.
    result = Codecs::WriteJpeg(dir.file("none/x.jpg"), *MakePicture(8, 8, false), {});
    EXPECT_EQ(result.errorCode, JERR_FILE_WRITE);
}
