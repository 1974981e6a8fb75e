/*
 * Checks Codecs::PngWriter by driving its calls in order and reading the finished file back. The
 * order is open, picture, header, gamma, an optional ICC profile, WriteInfo, WriteRows and
 * WriteEnd. PngChunks splits the file into chunks, findChunk picks one by type, and inflate
 * unpacks a compressed profile so that it can be compared with the source. The tests cover pixels
 * and interlacing, the gamma and profile chunks, profiles that are left out, and destinations that
 * must be refused.
 */
#include "platform/codecs/PngWriter.h"

#include "platform/codecs/WriterTestSupport.h"
#include "support/IccProfiles.h"
#include "support/TestSupport.h"

#include <QColorSpace>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

using namespace WriterTest;

namespace {

// The && chain keeps the calls in order and stops at the first that fails, so later steps do not
// run on a writer that has already failed.
bool writePng(Codecs::PngWriter& png, const QString& path, const Picture& picture, bool interlace)
{
    return png.OpenWriteDestination(path) && png.SetRGBPicture(picture) && png.SetHeader(interlace, -1)
        && png.SetGamma(0.0) && png.WriteInfo() && png.WriteRows() && png.WriteEnd();
}

// Gives the first chunk of that type, or null if there is none. The pointer leads into the
// caller's vector, so that vector must outlive it and stay unchanged.
const Chunk* findChunk(const std::vector<Chunk>& chunks, const char* type)
{
    for (const Chunk& c : chunks)
        if (c.type == type)
            return &c;
    return nullptr;
}

// zlib's uncompress needs the room set beforehand and replaces length with the size it produced.
// Damaged data, or a result over 1 MiB, gives an empty array, which then fails the comparison with
// a real profile.
QByteArray inflate(const QByteArray& compressed)
{
    QByteArray out(1 << 20, '\0');
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(compressed.data()),
            uLong(compressed.size()))
        != Z_OK)
        return {};
    out.resize(qsizetype(length));
    return out;
}

} // namespace

struct PngCase
{
    bool mask;
    bool interlace;
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase>
{
};

TEST_P(PngRoundTrip, WritesExactPixelsWithAlphaFromTheMaskAndTheAskedInterlacing)
{
    const PngCase c = GetParam();
    TestSupport::TempDir dir;
    const QString path = dir.file("out.png");
    const PictureRef picture = MakePicture(67, 41, c.mask);
    Codecs::PngWriter png;
    ASSERT_TRUE(writePng(png, path, *picture, c.interlace));

    const std::vector<Chunk> chunks = PngChunks(ReadAll(path));
    const Chunk* ihdr = findChunk(chunks, "IHDR");
    ASSERT_NE(ihdr, nullptr);
    // IHDR starts with width and height of 4 bytes each and the bit depth, so the colour type is
    // byte 9 and the interlace method byte 12. Type 6 is RGB with alpha and 2 is plain RGB: alpha
    // is written only for a picture with a mask.
    EXPECT_EQ(uchar(ihdr->data[9]), c.mask ? 6 : 2) << "colour type";
    EXPECT_EQ(uchar(ihdr->data[12]), c.interlace ? 1 : 0) << "interlace method";
    EXPECT_EQ(findChunk(chunks, "gAMA"), nullptr) << "a gamma of 0 writes no gAMA chunk";
    EXPECT_EQ(chunks.back().type, "IEND");

    QString where;
    // The allowed difference is 0 because PNG is lossless. Qt decodes the file, so the check does
    // not depend on the project's own reader.
    EXPECT_EQ(MaxChannelDifference(QImage(path), picture->ToARGB(), &where), 0) << where.toStdString();
    EXPECT_EQ(Identify(path), "PNG 67 41");
}

// All four pairs of mask and interlacing are run.
INSTANTIATE_TEST_SUITE_P(Layouts, PngRoundTrip,
    ::testing::Values(
        PngCase { false, false }, PngCase { true, false }, PngCase { false, true }, PngCase { true, true }));

TEST(PngWriter, WritesAGammaChunkOnlyForARealGamma)
{
    TestSupport::TempDir dir;
    const PictureRef picture = MakePicture(8, 8, false);
    Codecs::PngWriter png;
    // The chain is written out because writePng always passes a gamma of 0.
    ASSERT_TRUE(png.OpenWriteDestination(dir.file("g.png")) && png.SetRGBPicture(*picture) && png.SetHeader(false, -1)
        && png.SetGamma(0.45455) && png.WriteInfo() && png.WriteRows() && png.WriteEnd());
    const std::vector<Chunk> chunks = PngChunks(ReadAll(dir.file("g.png")));
    const Chunk* gama = findChunk(chunks, "gAMA");
    ASSERT_NE(gama, nullptr);
    // The chunk stores gamma times 100000 as a big-endian integer, so 0.45455 becomes 45455.
    EXPECT_EQ(qFromBigEndian<quint32>(gama->data.constData()), 45455u);
}

TEST(PngWriter, CarriesAnIccProfileWithItsName)
{
    TestSupport::TempDir dir;
    const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    ASSERT_FALSE(profile.isEmpty());
    const PictureRef picture = MakePicture(8, 8, true);
    Codecs::PngWriter png;
    // The profile is set before WriteInfo, since libpng writes the iCCP chunk there, ahead of the
    // pixel rows.
    ASSERT_TRUE(png.OpenWriteDestination(dir.file("icc.png")) && png.SetRGBPicture(*picture) && png.SetHeader(false, -1)
        && png.SetGamma(0.0) && png.SetICCProfile("Adobe RGB", 0, profile) && png.WriteInfo() && png.WriteRows()
        && png.WriteEnd());
    const std::vector<Chunk> chunks = PngChunks(ReadAll(dir.file("icc.png")));
    const Chunk* iccp = findChunk(chunks, "iCCP");
    ASSERT_NE(iccp, nullptr);
    // The chunk holds the name, a NUL, one byte for the compression method and then the zlib
    // stream. "Adobe RGB" has 9 characters, so the NUL is at 9 and the stream starts at 11.
    const qsizetype nul = iccp->data.indexOf('\0');
    EXPECT_EQ(iccp->data.left(nul), "Adobe RGB");
    EXPECT_EQ(iccp->data[nul + 1], 0) << "compression method";
    EXPECT_EQ(inflate(iccp->data.mid(nul + 2)), profile);
}

// The pixels written are RGB: a grey profile or bytes that are no profile are left out, and so is an RGB profile that
// libpng refuses; the old sRGB profile that libpng refuses as known to be wrong becomes the sRGB chunk. The file is
// written all the same.
TEST(PngWriter, LeavesOutAProfileItCannotCarry)
{
    // Both variants start from a valid RGB profile and change one header field: the class at byte
    // 12, or the rendering intent at byte 64. ICC intents run from 0 to 3, so 0x10000 is out of
    // range.
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    QByteArray deviceLink = adobe;
    deviceLink.replace(12, 4, "link");
    QByteArray badIntent = adobe;
    qToBigEndian<quint32>(0x10000, badIntent.data() + 64);
    struct Case
    {
        const char* name;
        QByteArray profile;
        bool srgb;
    };
    const Case cases[] = { { "grey", IccProfiles::Grey(), false }, { "junk", QByteArray(600, 'x'), false },
        { "device link", deviceLink, false }, { "rendering intent out of range", badIntent, false },
        { "known incorrect sRGB", IccProfiles::KnownIncorrectSrgb(), true } };
    TestSupport::TempDir dir;
    const PictureRef picture = MakePicture(8, 8, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Codecs::PngWriter png;
        ASSERT_TRUE(png.OpenWriteDestination(dir.file("out.png")) && png.SetRGBPicture(*picture)
            && png.SetHeader(false, -1) && png.SetGamma(0.0));
        // Leaving a profile out counts as success, so the result must be true even though no iCCP
        // chunk is written.
        const Codecs::WriteResult set = png.SetICCProfile("source", 0, c.profile);
        EXPECT_TRUE(set) << set.reason.toStdString();
        ASSERT_TRUE(png.WriteInfo() && png.WriteRows() && png.WriteEnd());
        const std::vector<Chunk> chunks = PngChunks(ReadAll(dir.file("out.png")));
        EXPECT_EQ(findChunk(chunks, "iCCP"), nullptr);
        const Chunk* srgb = findChunk(chunks, "sRGB");
        // This has to be fatal, as a mismatch would make the checks that follow meaningless.
        ASSERT_EQ(srgb != nullptr, c.srgb);
        if (srgb) {
            EXPECT_EQ(srgb->data, QByteArray(1, '\0')) << "the profile's perceptual intent";
        }
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.back().type, "IEND");
        // Removing the file keeps a later case from passing on the output of an earlier one.
        QFile::remove(dir.file("out.png"));
    }
}

TEST(PngWriter, FailsToOpenInAMissingFolderOrThroughASymbolicLink)
{
    TestSupport::TempDir dir;
    Codecs::PngWriter missing;
    const Codecs::WriteResult opened = missing.OpenWriteDestination(dir.file("no/such/folder/x.png"));
    EXPECT_FALSE(opened);
    // The reason is the system's own text for a missing path, which also shows that the writer
    // does not create folders.
    EXPECT_EQ(opened.reason, "No such file or directory");

    WriteAll(dir.file("victim"), "keep me");
    ASSERT_TRUE(QFile::link(dir.file("victim"), dir.file("link.png")));
    Codecs::PngWriter linked;
    EXPECT_FALSE(linked.OpenWriteDestination(dir.file("link.png")));
    // The link's target must keep its contents: opening through the link has to fail before
    // anything is truncated or written.
    EXPECT_EQ(ReadAll(dir.file("victim")), "keep me");
}
