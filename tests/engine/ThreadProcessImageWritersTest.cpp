// The processing thread's image writers, called the way a batch run calls them: a temporary file that does not
// exist yet, a destination in the output folder, a source item imported from a real file.
#include "engine/ThreadProcessImage.h"

#include "ProcessRunOwner.h"

#include "files/FolderItemExtension_TempFiles.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/codecs/ExporterWriter.h"
#include "platform/codecs/GifWriter.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/PngWriter.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/DescriptorPath.h"
#include "platform/FolderItemFaults.h"

#include "platform/codecs/TiffTestFile.h"
#include "platform/codecs/WriterTestSupport.h"
#include "support/IccProfiles.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QColorSpace>
#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <jerror.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <functional>
#include <optional>

using WriterTest::Identify;
using WriterTest::MakePicture;
using WriterTest::MaxChannelDifference;
using WriterTest::ReadAll;
using WriterTest::TiffFile;

namespace {

// The writers as the batch run sees them, with a way to hand them encoders that fail.
class WriterThread : public ThreadProcessImage
{
public:
    using ThreadProcessImage::GIFMakeNew;
    using ThreadProcessImage::SaveImageJPEG;
    using ThreadProcessImage::SaveImagePNG;
    using ThreadProcessImage::SaveImageQTType;
    using ThreadProcessImage::SaveImageTIFF;

    // An empty function means the real encoder. NewPNGWriter below calls this at the moment a save
    // asks for its encoder, so whatever a test's lambda captures by reference must still be alive
    // then. The step tests capture the loop's case and set a new function on each pass.
    std::function<std::unique_ptr<Codecs::PngWriter>()> pngWriter;
    std::function<std::unique_ptr<Codecs::TiffWriter>()> tiffWriter;

protected:
    // Save methods get their encoder through this virtual, which is what lets a test swap it
    // without touching the save itself. The fallback calls the base class by name; an unqualified
    // call would come back here without end.
    std::unique_ptr<Codecs::PngWriter> NewPNGWriter() const override
    {
        return pngWriter ? pngWriter() : ThreadProcessImage::NewPNGWriter();
    }
    std::unique_ptr<Codecs::TiffWriter> NewTIFFWriter() const override
    {
        return tiffWriter ? tiffWriter() : ThreadProcessImage::NewTIFFWriter();
    }
};

// One value for each encoder call that FailingPngWriter overrides. A new value needs an override
// that tests it and a row with its sentence in the PNG step test.
enum class PngStep { Open, Picture, Header, Gamma, Profile, Info, Rows, End };

// A failed step with no reason of its own, having done nothing, or the real step's result.
template <typename Step> Codecs::WriteResult unlessFailing(bool failing, Step real)
{
    // Taking the real step as a callable keeps it from running until the choice is made, so a
    // failing step has no side effect. The empty reason is why the step tests expect sentences
    // that stop at the full stop, while real failures go on with a bracketed system reason.
    return failing ? Codecs::WriteResult::Failed(QString()) : real();
}

// A real encoder that reports failure at one step, having done nothing there.
class FailingPngWriter : public Codecs::PngWriter
{
public:
    // The steps before the chosen one run for real, so the temporary file at the moment of failure
    // is in the state a true partial write would leave.
    explicit FailingPngWriter(PngStep failAt)
        : m_failAt(failAt)
    {
    }
    // When this is the failing step the base class never sees the path, so no file is made by it.
    // That is one reason the clean-up check asks whether the temporary file exists before deleting
    // it.
    Codecs::WriteResult OpenWriteDestination(const QString& path) override
    {
        return unlessFailing(m_failAt == PngStep::Open, [&] { return PngWriter::OpenWriteDestination(path); });
    }
    Codecs::WriteResult SetRGBPicture(const Picture& picture, bool keepMask) override
    {
        return unlessFailing(m_failAt == PngStep::Picture, [&] { return PngWriter::SetRGBPicture(picture, keepMask); });
    }
    Codecs::WriteResult SetHeader(bool interlace, int filter) override
    {
        return unlessFailing(m_failAt == PngStep::Header, [&] { return PngWriter::SetHeader(interlace, filter); });
    }
    // The step test sets no gamma on its source and still expects the gamma sentence, so a save
    // has to make this call even when no gAMA chunk comes of it.
    Codecs::WriteResult SetGamma(double gamma) override
    {
        return unlessFailing(m_failAt == PngStep::Gamma, [&] { return PngWriter::SetGamma(gamma); });
    }
    // The step test gives its PNG source a real sRGB profile so that there is something to set
    // here; the profile has to be an RGB one, as others are left out of the output.
    Codecs::WriteResult SetICCProfile(const QByteArray& name, int compression, const QByteArray& profile) override
    {
        return unlessFailing(
            m_failAt == PngStep::Profile, [&] { return PngWriter::SetICCProfile(name, compression, profile); });
    }
    Codecs::WriteResult WriteInfo() override
    {
        return unlessFailing(m_failAt == PngStep::Info, [&] { return PngWriter::WriteInfo(); });
    }
    Codecs::WriteResult WriteRows() override
    {
        return unlessFailing(m_failAt == PngStep::Rows, [&] { return PngWriter::WriteRows(); });
    }
    // A failure here comes after all rows went through. The test still expects an empty output
    // folder, so the save may move the temporary file only once this call has succeeded.
    Codecs::WriteResult WriteEnd() override
    {
        return unlessFailing(m_failAt == PngStep::End, [&] { return PngWriter::WriteEnd(); });
    }

private:
    PngStep m_failAt;
};

// The TIFF counterpart of PngStep, with fewer values because the TIFF encoder takes the whole
// picture in one call.
enum class TiffStep { Create, Profile, Xmp, Write };

// Works like FailingPngWriter: one chosen call reports failure, the others go to the real encoder.
// Calls that are not overridden here, such as those for text tags, are the real ones too.
class FailingTiffWriter : public Codecs::TiffWriter
{
public:
    explicit FailingTiffWriter(TiffStep failAt)
        : m_failAt(failAt)
    {
    }
    // The real Create already writes the TIFF header. A failure injected here therefore leaves no
    // file, while one injected in a later step leaves a file with at least a header for the caller
    // to delete.
    Codecs::WriteResult Create(const QString& path) override
    {
        return unlessFailing(m_failAt == TiffStep::Create, [&] { return TiffWriter::Create(path); });
    }
    Codecs::WriteResult SetColorProfile(const QByteArray& profile) override
    {
        return unlessFailing(m_failAt == TiffStep::Profile, [&] { return TiffWriter::SetColorProfile(profile); });
    }
    Codecs::WriteResult SetXMP(const QByteArray& packet) override
    {
        return unlessFailing(m_failAt == TiffStep::Xmp, [&] { return TiffWriter::SetXMP(packet); });
    }
    // A failed close of the finished file is told with this step's sentence as well, as the test
    // of failed closes and flushes shows, so its sentence does not always mean that the pixels
    // failed.
    Codecs::WriteResult WriteRGB(const Picture& picture) override
    {
        return unlessFailing(m_failAt == TiffStep::Write, [&] { return TiffWriter::WriteRGB(picture); });
    }

private:
    TiffStep m_failAt;
};

// Searches the PATH afresh on each call. An empty result is how findExecutable says that the
// program was not found.
bool identifyPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty();
}

// ImageMagick's reading of the file, checked only where ImageMagick is installed.
void expectIdentified(const QString& path, const QString& expected, const QString& format = {})
{
    // A machine without the tool passes the test with a printed note in place of the check, so a
    // pass there says only that our own reader agreed with the writer.
    if (!identifyPresent()) {
        std::printf("identify is not installed: ImageMagick's check of %s skipped\n", qPrintable(path));
        return;
    }
    // The expected text is the format, width and height, as in "PNG 33 21". The format argument
    // names the reader to use: the files checked may carry no extension, and the exporter test
    // names one for PICT, MacPaint and Targa.
    EXPECT_EQ(Identify(path, format), expected) << path.toStdString();
}

// The same size and seed give the same bytes in each run. As 131 is odd, 256 bytes in a row hold
// every value once, zeros included; with seed 1 they begin 1, 132, 7, 138. A carrier that stops at
// a zero byte is thus caught.
QByteArray bytes(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 131 + seed) & 0xFF);
    return data;
}

// Hidden and system entries are listed too, so a staging file with a leading dot or a dangling
// link counts as something left behind. The list comes sorted by name. A folder that does not
// exist also gives an empty list, so an empty result alone does not prove the folder is there.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A run's surroundings: the folder of temporary files, the output folder and a folder of source files.
class ImageWriters : public ::testing::Test
{
protected:
    // googletest builds a new fixture for each test, so these folders start empty. They lie under
    // one TempDir and thus on one file system, where a finished temporary file can be moved to the
    // output by a rename.
    void SetUp() override
    {
        QDir(dir.path()).mkpath("tmp");
        QDir(dir.path()).mkpath("out");
        QDir(dir.path()).mkpath("src");
    }

    QString tmp() const { return dir.file("tmp"); }
    QString out() const { return dir.file("out"); }
    // Builds a path and creates nothing. Each call without a name gives the same path, so the
    // previous file must have been moved away or deleted before the next save uses it.
    FolderItem temporary(const QString& name = QStringLiteral("VBKTemp-writer")) const
    {
        return FolderItem(tmp() + '/' + name);
    }
    FolderItem destination(const QString& name) const { return FolderItem(out() + '/' + name); }
    QString source(const QString& name) const { return dir.file("src/" + name); }

    // What the exporter writes for a picture, through a file of its own.
    QByteArray exported(const QString& typeCode, const Picture& picture, int compressionQuality) const
    {
        // The file lies beside tmp and out, not inside them, so it cannot disturb the checks that
        // those folders are empty. The quality goes to the exporter unscaled, on its own scale
        // that ends at 1024, unlike the 0 to 100 of SaveImageQTType.
        const QString path = dir.file("exported");
        EXPECT_EQ(Codecs::Export(typeCode.toLatin1(), picture, compressionQuality, path).lastError, 0);
        return ReadAll(path);
    }

    // What a failed write leaves once the run has deleted the temporary file: nothing in either folder.
    void expectNothingLeftAfterTheCallerDeletes(FolderItem& temp)
    {
        // Whether a file is there depends on how far the write got: none when the open failed, a
        // partial one when a later step did.
        if (temp.Exists())
            temp.Delete();
        // Looking at the whole folder also finds a second staging file that the writer might have
        // made and forgotten, which a check of the one known path would miss.
        EXPECT_EQ(entries(tmp()), QStringList());
        EXPECT_EQ(entries(out()), QStringList());
    }

    // The thread is not started in the tests that use it: they call its save methods directly, so
    // ErrorMessages can be read as soon as a call returns. It lives for a whole test, and messages
    // of earlier calls stay until the test clears them.
    std::shared_ptr<WriterThread> thread = std::make_shared<WriterThread>();
    TestSupport::TempDir dir;
};

// The length is passed because the literal holds zero bytes; without it QByteArray would stop
// after "Exif". With 2006 bytes the block fits one JPEG segment.
const QByteArray kExif = QByteArray("Exif\0\0", 6) + bytes(2000, 1);
// The namespace has 28 characters, and the length of 29 takes in the zero byte that ends it, which
// the XMP segment needs between the name and the packet.
const QByteArray kXmp = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + "<x:xmpmeta>tarnwick</x:xmpmeta>";

} // namespace

// --- PNG -------------------------------------------------------------------------------------------------------

TEST_F(ImageWriters, PngTakesInterlacingAndProfileFromAPngSourceOnlyAndTheMaskAsAlpha)
{
    const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    ImageFixtures::PngOptions interlacedWithProfile;
    interlacedWithProfile.interlace = true;
    interlacedWithProfile.iccName = "Adobe RGB";
    interlacedWithProfile.icc = profile;
    ImageFixtures::WritePng(source("adam7.png"), ImageFixtures::Pattern(16, 16), interlacedWithProfile);
    ImageFixtures::WritePng(source("plain.png"), ImageFixtures::Pattern(16, 16));
    ImageFixtures::JpegOptions jpegWithProfile;
    jpegWithProfile.icc = profile;
    ImageFixtures::WriteJpeg(source("photo.jpg"), ImageFixtures::Pattern(16, 16), jpegWithProfile);
    ImageFixtures::TiffOptions tiffWithProfile;
    tiffWithProfile.icc = profile;
    ImageFixtures::WriteTiff(source("scan.tiff"), ImageFixtures::Pattern(16, 16), tiffWithProfile);

    // The mask column varies independently of the source type, because alpha depends on the
    // picture being saved, while interlacing and the profile depend on the source.
    struct Case
    {
        const char* source;
        bool mask;
        bool interlaced;
        bool profile;
    };
    const Case cases[] = { { "adam7.png", true, true, true }, { "plain.png", false, false, false },
        { "photo.jpg", true, false, false }, { "scan.tiff", false, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FoundItemVBK item(source(c.source));
        // Without this check an item that failed to load would have no interlacing and no profile,
        // and the cases that expect neither would pass for the wrong reason.
        ASSERT_FALSE(item.FailedToLoad);
        if (item.SourceType != CoreEngine::FormatPNG) {
            // A profile such an item should never hold is still not written.
            item.PNGICCName = "stale";
            item.PNGICCProfile = profile;
        }
        // Neither side is a multiple of the eight pixels of an Adam7 block: 33 is four blocks and
        // one pixel, 21 is two blocks and five rows. The interlaced case thus covers the partial
        // blocks at the right and bottom edges.
        const PictureRef picture = MakePicture(33, 21, c.mask);
        FolderItem temp = temporary();
        const FolderItem dest = destination(QString::fromLatin1(c.source) + ".png");
        ASSERT_TRUE(thread->SaveImagePNG(picture, item, temp, dest));
        EXPECT_TRUE(thread->ErrorMessages.isEmpty());
        EXPECT_FALSE(temp.Exists()) << "moved, not copied";
        // A finished output is an ordinary file of the user's, not a private temporary one.
        EXPECT_EQ(dest.Permissions(), FolderItem::DefaultFileMode());

        const FoundItemVBK written(dest.NativePath());
        ASSERT_FALSE(written.FailedToLoad);
        EXPECT_EQ(written.SourceType, CoreEngine::FormatPNG);
        // Adam7 makes seven passes over the image, a plain PNG one.
        EXPECT_EQ(written.PNGInterlacing, c.interlaced ? 7 : 1);
        // In PNG, colour type 6 is RGB with alpha and 2 is RGB without it.
        EXPECT_EQ(written.PNGColorType, c.mask ? 6 : 2);
        EXPECT_EQ(written.PNGICCProfile, c.profile ? profile : QByteArray());
        EXPECT_EQ(written.PNGICCName, c.profile ? QByteArray("Adobe RGB") : QByteArray());
        QString where;
        // PNG is lossless, so not even a rounding difference of one is allowed, in the alpha as in
        // the colours.
        EXPECT_EQ(MaxChannelDifference(written.ImportedPicture->ToARGB(), picture->ToARGB(), &where), 0)
            << where.toStdString();
        for (const WriterTest::Chunk& chunk : WriterTest::PngChunks(ReadAll(dest.NativePath())))
            EXPECT_NE(chunk.type, "gAMA") << "a gamma of 0 is no gamma";
        expectIdentified(dest.NativePath(), "PNG 33 21");
    }
}

TEST_F(ImageWriters, EachPngStepThatFailsGivesItsSentenceAndLeavesNoOutput)
{
    ImageFixtures::PngOptions withProfile;
    withProfile.iccName = "sRGB";
    withProfile.icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    ImageFixtures::WritePng(source("p.png"), ImageFixtures::Pattern(8, 8), withProfile);
    const FoundItemVBK item(source("p.png"));

    struct Case
    {
        PngStep step;
        const char* reason;
    };
    const Case cases[] = {
        { PngStep::Open, " as PNG because the destination could not be opened for writing." },
        { PngStep::Picture, " as PNG because the RGB picture could not be set." },
        { PngStep::Header, " as PNG because the header could not be set." },
        { PngStep::Gamma, " as PNG because the gamma could not be set." },
        { PngStep::Profile, " as PNG because the ICC profile could not be set." },
        { PngStep::Info, " as PNG because the file header could not be written." },
        { PngStep::Rows, " as PNG because the pixels could not be written." },
        { PngStep::End, " as PNG because the file end could not be written." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // One thread serves all the cases, so without this the second case would find the first
        // one's sentence as well.
        thread->ErrorMessages.clear();
        thread->pngWriter = [&] { return std::make_unique<FailingPngWriter>(c.step); };
        FolderItem temp = temporary();
        EXPECT_FALSE(thread->SaveImagePNG(MakePicture(8, 8, true), item, temp, destination("p.png")));
        // Comparing the whole list also proves that a failed step adds exactly one sentence: the
        // caller must not be told twice about one image.
        EXPECT_EQ(thread->ErrorMessages, QStringList { QStringLiteral("Failed to save \"p.png\"") + c.reason });
        expectNothingLeftAfterTheCallerDeletes(temp);
    }
}

TEST_F(ImageWriters, PngFailsForReal)
{
    // A temporary file that cannot be made.
    ImageFixtures::WritePng(source("p.png"), ImageFixtures::Pattern(8, 8));
    const FoundItemVBK item(source("p.png"));
    // The parent folder was never made, so the real encoder's open fails with ENOENT, and the
    // sentence gains the bracketed system text that the injected failures lack.
    FolderItem nowhere(dir.file("gone/VBKTemp-x"));
    EXPECT_FALSE(thread->SaveImagePNG(MakePicture(8, 8, false), item, nowhere, destination("p.png")));
    EXPECT_EQ(thread->ErrorMessages,
        (QStringList { "Failed to save \"p.png\" as PNG because the destination could not be opened for writing. (No "
                       "such file or directory)" }))
        << qPrintable(thread->ErrorMessages.join(u'\n'));
    EXPECT_EQ(entries(out()), QStringList());
}

// The written pixels are RGB: a grey or CMYK profile of the source, or bytes that are no profile, would describe them
// wrongly. Such a profile is left out, the image is written all the same; an RGB profile is carried, in PNG only
// when libpng takes it.
TEST_F(ImageWriters, OnlyAProfileThatFitsTheRgbPixelsIsCarriedAndNoneFailsTheImage)
{
    const QByteArray rgb = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    // There are two flags because the formats differ: carried is what JPEG and TIFF outputs must
    // hold, carriedInPng what the PNG must hold. They part only for the RGB profile that libpng
    // knows as an incorrect sRGB one.
    struct Case
    {
        const char* name;
        QByteArray profile;
        bool carried;
        bool carriedInPng;
    };
    const Case cases[] = { { "rgb", rgb, true, true }, { "grey", IccProfiles::Grey(), false, false },
        { "cmyk", IccProfiles::CmykToMidGrey(), false, false }, { "junk", QByteArray(600, 'x'), false, false },
        { "known incorrect sRGB", IccProfiles::KnownIncorrectSrgb(), true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        ImageFixtures::PngOptions png;
        // The source is a grey PNG, for which a grey profile would be right. The output is RGB all
        // the same, so the choice has to follow the written pixels and not the source's colour
        // type.
        png.colorType = 0;
        png.iccName = "source";
        ImageFixtures::WritePng(source(name + ".png"), ImageFixtures::Pattern(8, 8), png);
        FoundItemVBK pngItem(source(name + ".png"));
        // The profile is put into the item after the import, so each case tests the writer alone,
        // whatever an importer or a fixture would have done with a profile such as the junk bytes.
        pngItem.PNGICCProfile = c.profile;
        pngItem.PNGICCName = "source";
        ImageFixtures::WriteJpeg(source(name + ".jpg"), ImageFixtures::Pattern(8, 8));
        FoundItemVBK jpegItem(source(name + ".jpg"));
        jpegItem.JPEGProfileData = c.profile;
        ImageFixtures::WriteTiff(source(name + ".tif"), ImageFixtures::Pattern(8, 8));
        FoundItemVBK tiffItem(source(name + ".tif"));
        tiffItem.TIFFColorProfile = c.profile;
        const QByteArray expected = c.carried ? c.profile : QByteArray();

        FolderItem temp = temporary();
        ASSERT_TRUE(thread->SaveImagePNG(MakePicture(8, 8, false), pngItem, temp, destination(name + ".png")));
        EXPECT_EQ(FoundItemVBK(destination(name + ".png").NativePath()).PNGICCProfile,
            c.carriedInPng ? c.profile : QByteArray());
        // The same path can be used again because the successful save before it moved its file
        // away.
        temp = temporary();
        ASSERT_TRUE(thread->SaveImageJPEG(MakePicture(8, 8, false), jpegItem, temp, destination(name + ".jpg"), 80));
        EXPECT_EQ(FoundItemVBK(destination(name + ".jpg").NativePath()).JPEGProfileData, expected);
        temp = temporary();
        ASSERT_TRUE(thread->SaveImageTIFF(MakePicture(8, 8, false), tiffItem, temp, destination(name + ".tif")));
        EXPECT_EQ(FoundItemVBK(destination(name + ".tif").NativePath()).TIFFColorProfile, expected);
        // Leaving a profile out is silent: the save returns true and adds no sentence.
        EXPECT_TRUE(thread->ErrorMessages.isEmpty());
    }
}

// --- JPEG ------------------------------------------------------------------------------------------------------

TEST_F(ImageWriters, JpegCarriesExifXmpAndProfileOfAJpegSourceByteForByte)
{
    ImageFixtures::JpegOptions options;
    options.exif = kExif;
    options.xmp = kXmp;
    // An APP2 segment has room for 65519 bytes of profile after its 14-byte header, so 70000 bytes
    // go as 65519 and 4481. The comparison below therefore also covers the splitting and the
    // joining in order.
    options.icc = IccProfiles::PaddedRgb(70000); // two APP2 segments
    ImageFixtures::WriteJpeg(source("cam.jpg"), ImageFixtures::Pattern(24, 16), options);
    const FoundItemVBK item(source("cam.jpg"));
    // Settles that the import kept the block, so a difference found further down is the writer's
    // doing.
    ASSERT_EQ(item.JPEGEXIFData, kExif);

    FolderItem temp = temporary();
    const FolderItem dest = destination("cam.jpg");
    // The picture has a mask although JPEG has no alpha channel: the save must accept it and still
    // succeed.
    ASSERT_TRUE(thread->SaveImageJPEG(MakePicture(40, 30, true), item, temp, dest, 80));
    EXPECT_TRUE(thread->ErrorMessages.isEmpty());
    EXPECT_FALSE(temp.Exists());
    const FoundItemVBK written(dest.NativePath());
    ASSERT_FALSE(written.FailedToLoad);
    EXPECT_EQ(written.SourceType, CoreEngine::FormatJPEG);
    EXPECT_EQ(written.Width, 40);
    EXPECT_EQ(written.JPEGEXIFData, kExif);
    EXPECT_EQ(written.JPEGXMPData, kXmp);
    EXPECT_EQ(written.JPEGProfileData, options.icc);
    expectIdentified(dest.NativePath(), "JPEG 40 30");
}

TEST_F(ImageWriters, JpegOfAnotherSourceCarriesNoneOfTheJpegBlocks)
{
    ImageFixtures::WritePng(source("p.png"), ImageFixtures::Pattern(8, 8));
    ImageFixtures::WriteTiff(source("t.tiff"), ImageFixtures::Pattern(8, 8));
    for (const char* name : { "p.png", "t.tiff" }) {
        SCOPED_TRACE(name);
        // The item is not const here, unlike in the test of a JPEG source, because the blocks are
        // planted in it by hand after the import.
        FoundItemVBK item(source(name));
        // Blocks that such an item should never hold are still not written.
        item.JPEGEXIFData = kExif;
        item.JPEGXMPData = kXmp;
        item.JPEGProfileData = bytes(500, 2);
        FolderItem temp = temporary();
        const FolderItem dest = destination(QString::fromLatin1(name) + ".jpg");
        ASSERT_TRUE(thread->SaveImageJPEG(MakePicture(8, 8, false), item, temp, dest, 90));
        const FoundItemVBK written(dest.NativePath());
        EXPECT_TRUE(written.JPEGEXIFData.isEmpty());
        EXPECT_TRUE(written.JPEGXMPData.isEmpty());
        EXPECT_TRUE(written.JPEGProfileData.isEmpty());
    }
}

TEST_F(ImageWriters, JpegDensityIsAtLeast72InTheSourcesOwnUnit)
{
    ImageFixtures::WriteJpeg(source("s.jpg"), ImageFixtures::Pattern(8, 8));
    struct Case
    {
        double x, y;
        int unit;
        int wantX, wantY;
    };
    // Each axis is raised on its own: 50 by 150 gives 72 by 150. The unit is not converted first:
    // 28 dots per centimetre are about 71 per inch, yet the result is 72 per centimetre. Fractions
    // are cut off, so 96.7 gives 96 and not 97.
    const Case cases[] = { { 300, 300, 1, 300, 300 }, { 0, 0, 0, 72, 72 }, { 50, 150, 1, 72, 150 },
        { 28, 28, 2, 72, 72 }, { 96.7, 72, 1, 96, 72 } };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        FoundItemVBK item(source("s.jpg"));
        item.HorizontalResolution = c.x;
        item.VerticalResolution = c.y;
        item.ResolutionUnit = c.unit;
        FolderItem temp = temporary();
        // Each case needs an unused name. A taken one would send the output to the next free name
        // without an error, and the checks would then read the file of an earlier case.
        const FolderItem dest = destination(QStringLiteral("d%1.jpg").arg(n++));
        ASSERT_TRUE(thread->SaveImageJPEG(MakePicture(8, 8, false), item, temp, dest, 75));
        const auto segments = WriterTest::JpegSegments(ReadAll(dest.NativePath()));
        ASSERT_FALSE(segments.empty());
        // JFIF data begins with the five bytes of its identifier and two of version. The unit is
        // byte 7, followed by the horizontal density at 8 and the vertical at 10, both big-endian
        // 16-bit numbers.
        const QByteArray& jfif = segments[0].second;
        ASSERT_TRUE(jfif.startsWith(QByteArray("JFIF\0", 5)));
        EXPECT_EQ(uchar(jfif[7]), c.unit);
        EXPECT_EQ(qFromBigEndian<quint16>(jfif.constData() + 8), c.wantX);
        EXPECT_EQ(qFromBigEndian<quint16>(jfif.constData() + 10), c.wantY);
    }
}

TEST_F(ImageWriters, AFailedJpegExportNamesTheEncodersErrorCode)
{
    ImageFixtures::WriteJpeg(source("s.jpg"), ImageFixtures::Pattern(8, 8));
    FoundItemVBK item(source("s.jpg"));
    // The length field of a JPEG segment counts itself and ends at 65535, which leaves 65533 bytes
    // of data; this block has 70006.
    item.JPEGEXIFData = QByteArray("Exif\0\0", 6) + bytes(70000, 3); // more than one segment holds
    FolderItem temp = temporary();
    EXPECT_FALSE(thread->SaveImageJPEG(MakePicture(8, 8, false), item, temp, destination("s.jpg"), 80));
    // With the oversized block gone, the second save can fail only at its file, which keeps the
    // two error codes apart.
    item.JPEGEXIFData.clear();
    FolderItem nowhere(dir.file("gone/VBKTemp-x"));
    EXPECT_FALSE(thread->SaveImageJPEG(MakePicture(8, 8, false), item, nowhere, destination("s.jpg"), 80));
    // Each code with the encoder's or the system's reason.
    EXPECT_EQ(thread->ErrorMessages,
        (QStringList { QStringLiteral("Failed to export \"s.jpg\" as JEPG due to error code: %1. (Bogus marker length)")
                           .arg(JERR_BAD_LENGTH),
            QStringLiteral("Failed to export \"s.jpg\" as JEPG due to error code: %1. (No such file or directory)")
                .arg(JERR_FILE_WRITE) }))
        << qPrintable(thread->ErrorMessages.join(u'\n'));
    // Checks the first save's temporary file. The second one's path lies in a folder that never
    // existed, so it has nothing to delete.
    expectNothingLeftAfterTheCallerDeletes(temp);
}

// --- TIFF ------------------------------------------------------------------------------------------------------

namespace {

// The mask exactly, and the colour where it is opaque: the TIFF reader works on premultiplied pixels, which round
// translucent colour and lose it where the mask is clear.
void expectSameOpaqueColourAndMask(const Picture& read, const Picture& written)
{
    // An ASSERT in a helper returns from the helper only: the test that called it goes on, already
    // marked as failed.
    ASSERT_TRUE(read.HasMask());
    // The mask runs opposite to alpha: 0 is opaque. It can be compared exactly because
    // premultiplying changes the colours and not the coverage.
    EXPECT_EQ(read.Mask(), written.Mask());
    int opaque = 0;
    for (int y = 0; y < written.Height(); ++y)
        for (int x = 0; x < written.Width(); ++x)
            if (written.Mask().constScanLine(y)[x] == 0) {
                ++opaque;
                ASSERT_EQ(read.Image().pixel(x, y), written.Image().pixel(x, y)) << x << ", " << y;
            }
    // Without an opaque pixel the loop would compare no colour at all and the check would pass on
    // nothing.
    EXPECT_GT(opaque, 0);
}

} // namespace

TEST_F(ImageWriters, TiffKeepsTheSourceResolutionAndUnit)
{
    ImageFixtures::JpegOptions scan;
    scan.xDensity = 300;
    scan.yDensity = 600;
    ImageFixtures::WriteJpeg(source("scan.jpg"), ImageFixtures::Pattern(8, 8), scan);
    ImageFixtures::TiffOptions metric;
    // libtiff numbers the centimetre 3, while the item is expected to hold 2, the number JPEG
    // uses. Import and export each have to translate the unit, and a mistake in either shows in
    // the last check of the loop.
    metric.resolutionUnit = RESUNIT_CENTIMETER;
    metric.xResolution = metric.yResolution = 120.0f;
    ImageFixtures::WriteTiff(source("metric.tif"), ImageFixtures::Pattern(8, 8), metric);
    struct Case
    {
        const char* source;
        double horizontal;
        double vertical;
        int unit;
    };
    for (const Case& c : { Case { "scan.jpg", 300, 600, 1 }, Case { "metric.tif", 120, 120, 2 } }) {
        SCOPED_TRACE(c.source);
        const FoundItemVBK item(source(QString::fromLatin1(c.source)));
        FolderItem temp = temporary();
        const FolderItem dest = destination(QString::fromLatin1(c.source) + ".tif");
        ASSERT_TRUE(thread->SaveImageTIFF(MakePicture(8, 8, false), item, temp, dest));
        const FoundItemVBK written(dest.NativePath());
        // Exact comparison is in order because 300, 600 and 120 are whole numbers, which neither
        // the file's stored form nor a float rounds.
        EXPECT_DOUBLE_EQ(written.HorizontalResolution, c.horizontal);
        EXPECT_DOUBLE_EQ(written.VerticalResolution, c.vertical);
        EXPECT_EQ(written.ResolutionUnit, c.unit);
    }
}

TEST_F(ImageWriters, TiffCarriesTheTagsOfATiffSourceWithItsOwnLayoutAndAlpha)
{
    ImageFixtures::TiffOptions options;
    options.grayscale = true; // one sample per pixel, min-is-black: none of it fits the RGBA output
    options.texts
        = { { TIFFTAG_COPYRIGHT, "" }, { TIFFTAG_HOSTCOMPUTER, "" }, { TIFFTAG_DATETIME, "2024:01:02 03:04:05" },
              { TIFFTAG_DOCUMENTNAME, "Doc" }, { TIFFTAG_IMAGEDESCRIPTION, "A scan" }, { TIFFTAG_MODEL, "Scanner" },
              { TIFFTAG_PAGENAME, "Page 1" }, { TIFFTAG_SOFTWARE, "ScanApp 2" } };
    options.orientation = 3;
    // 1.25 and 2.5 have exact binary forms, so a difference after the round trip cannot come from
    // the fixture's own numbers.
    options.xPosition = 1.25f;
    options.yPosition = 2.5f;
    options.icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    options.xmp = "<x:xmpmeta>scan</x:xmpmeta>";
    ImageFixtures::WriteTiff(source("scan.tif"), ImageFixtures::Pattern(12, 12), options);
    const FoundItemVBK item(source("scan.tif"));
    ASSERT_EQ(item.SourceType, CoreEngine::FormatTIFF);
    // Confirms that the source really has one sample per pixel; otherwise the later check for four
    // would not show that the source's layout is ignored.
    ASSERT_EQ(item.TIFFSamplesPerPixel, 1);

    FolderItem temp = temporary();
    const FolderItem dest = destination("scan.tiff");
    const PictureRef picture = MakePicture(30, 20, true);
    // The mask is 30 wide, so 15 zeros a row over 20 rows give the colour comparison at least 300
    // opaque pixels, whatever mask MakePicture made.
    for (int y = 0; y < 20; ++y)
        std::fill_n(picture->MaskCreate().scanLine(y), 15, uchar(0)); // an opaque left half
    ASSERT_TRUE(thread->SaveImageTIFF(picture, item, temp, dest));
    EXPECT_TRUE(thread->ErrorMessages.isEmpty());
    EXPECT_FALSE(temp.Exists());

    const FoundItemVBK written(dest.NativePath());
    ASSERT_FALSE(written.FailedToLoad);
    EXPECT_EQ(written.TIFFDateTime, "2024:01:02 03:04:05");
    EXPECT_EQ(written.TIFFDocumentName, "Doc");
    EXPECT_EQ(written.TIFFImageDescription, "A scan");
    EXPECT_EQ(written.TIFFModel, "Scanner");
    EXPECT_EQ(written.TIFFPageName, "Page 1");
    EXPECT_EQ(written.TIFFSoftware, "ScanApp 2");
    EXPECT_EQ(TiffFile(dest.NativePath()).u16(TIFFTAG_ORIENTATION), 1) << "turned upright at import";
    EXPECT_FLOAT_EQ(written.TIFFHorizontalPosition, 1.25f);
    EXPECT_FLOAT_EQ(written.TIFFVerticalPosition, 2.5f);
    EXPECT_EQ(written.TIFFColorProfile, options.icc);
    EXPECT_EQ(written.TIFFXMP, options.xmp);
    // The layout is the writer's own: RGB with unassociated alpha, whatever the source's was.
    EXPECT_EQ(written.TIFFPhotometric, PHOTOMETRIC_RGB);
    // Three colours and the alpha that comes from the picture's mask; a picture without one gives
    // three samples, as the test of another source type shows.
    EXPECT_EQ(written.TIFFSamplesPerPixel, 4);
    EXPECT_EQ(written.TIFFPlanarConfig, PLANARCONFIG_CONTIG);
    expectSameOpaqueColourAndMask(*written.ImportedPicture, *picture);

    const TiffFile file(dest.NativePath());
    ASSERT_NE(file.tiff, nullptr);
    // The text is optional: an empty value means the tag is in the file with nothing in it, no
    // value means the tag is absent.
    EXPECT_EQ(file.text(TIFFTAG_HOSTCOMPUTER), QByteArray()) << "set even when empty";
    EXPECT_EQ(file.text(TIFFTAG_COPYRIGHT), std::nullopt) << "an empty copyright is not set";
    uint16_t extraCount = 0;
    // libtiff sets this to memory of its own that lasts as long as the file is open, so it must
    // not be freed here or used after the file object is gone.
    uint16_t* extraKinds = nullptr;
    ASSERT_TRUE(TIFFGetField(file.tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds));
    ASSERT_EQ(extraCount, 1);
    EXPECT_EQ(extraKinds[0], EXTRASAMPLE_UNASSALPHA);
    expectIdentified(dest.NativePath(), "TIFF 30 20");
}

TEST_F(ImageWriters, TiffOfAnotherSourceHasTheDefaultTagsOnly)
{
    ImageFixtures::WriteJpeg(source("p.jpg"), ImageFixtures::Pattern(8, 8));
    FoundItemVBK item(source("p.jpg"));
    // Tags that such an item should never hold are still not written.
    item.TIFFHostComputer = "host";
    item.TIFFModel = "model";
    item.TIFFOrientation = 6;
    item.TIFFHorizontalPosition = 3.0f;
    // This is a proper RGB profile, one that would be carried from a TIFF source. Its absence in
    // the output is thus due to the source's type and not to a profile that does not fit.
    item.TIFFColorProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    item.TIFFXMP = "<x/>";
    FolderItem temp = temporary();
    const FolderItem dest = destination("p.tiff");
    ASSERT_TRUE(thread->SaveImageTIFF(MakePicture(9, 7, false), item, temp, dest));

    // The raw file is read because an absent tag has to be told from an empty one, and the
    // position tags from a position of zero.
    const TiffFile file(dest.NativePath());
    ASSERT_NE(file.tiff, nullptr);
    for (const uint32_t tag : { TIFFTAG_COPYRIGHT, TIFFTAG_DATETIME, TIFFTAG_DOCUMENTNAME, TIFFTAG_HOSTCOMPUTER,
             TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MODEL, TIFFTAG_PAGENAME, TIFFTAG_SOFTWARE })
        EXPECT_EQ(file.text(tag), std::nullopt) << tag;
    EXPECT_EQ(file.real(TIFFTAG_XPOSITION), std::nullopt);
    EXPECT_EQ(file.real(TIFFTAG_YPOSITION), std::nullopt);
    const FoundItemVBK written(dest.NativePath());
    // The planted orientation of 6 must not come back.
    EXPECT_EQ(written.TIFFOrientation, 0);
    EXPECT_TRUE(written.TIFFColorProfile.isEmpty());
    EXPECT_TRUE(written.TIFFXMP.isEmpty());
    // The picture has no mask, so no alpha sample is added to the three colours.
    EXPECT_EQ(written.TIFFSamplesPerPixel, 3);
    expectIdentified(dest.NativePath(), "TIFF 9 7");
}

TEST_F(ImageWriters, EachTiffStepThatFailsGivesItsSentenceAndLeavesNoOutput)
{
    ImageFixtures::TiffOptions options;
    // The source carries both a profile and an XMP packet so that the save has something to hand
    // to each of the two middle steps. With no data for them, their cases would have no failure to
    // provoke.
    options.icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    options.xmp = "<x/>";
    ImageFixtures::WriteTiff(source("t.tif"), ImageFixtures::Pattern(8, 8), options);
    const FoundItemVBK item(source("t.tif"));
    struct Case
    {
        TiffStep step;
        const char* reason;
    };
    const Case cases[] = {
        { TiffStep::Create, " as TIFF because the 'Create' method failed." },
        { TiffStep::Profile, " as TIFF because the 'SetColorProfile' method failed." },
        { TiffStep::Xmp, " as TIFF because the 'SetXMP' method failed." },
        { TiffStep::Write, " as TIFF because the 'WriteRGB' method failed." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        thread->ErrorMessages.clear();
        thread->tiffWriter = [&] { return std::make_unique<FailingTiffWriter>(c.step); };
        FolderItem temp = temporary();
        EXPECT_FALSE(thread->SaveImageTIFF(MakePicture(8, 8, true), item, temp, destination("t.tiff")));
        EXPECT_EQ(thread->ErrorMessages, QStringList { QStringLiteral("Failed to save \"t.tiff\"") + c.reason });
        expectNothingLeftAfterTheCallerDeletes(temp);
    }
}

// --- The move ----------------------------------------------------------------------------------------------------

namespace {

// Tells ImageWritersMove::write which save method to call, so one table of cases can run the three
// writers through the same move.
enum class Writer { PNG, JPEG, TIFF };

struct MoveCase
{
    Writer writer;
    const char* name;
    // Held without the system's reason because the cause differs from test to test: each appends
    // its own, "No such file or directory" for a removed folder and "Input/output error" for a
    // failed rename.
    QString sentence; // the system's reason follows it
};

// Each name has a single dot. The test of taken names relies on it when it takes everything from
// the first dot on as the extension.
const MoveCase kMoveCases[] = {
    { Writer::PNG, "m.png",
        "Failed to save \"m.png\" as PNG because the temporary file could not be moved to the "
        "destination." },
    { Writer::JPEG, "m.jpg",
        "Failed to save \"m.jpg\" as JPEG because the temporary file could not be moved to the "
        "destination." },
    { Writer::TIFF, "m.tiff",
        "Failed to save \"m.tiff\" as TIFF because the temporary file could not be moved to "
        "the destination." },
};

// Every rename fails with an I/O error while this lives.
class FailedRenames : public ScopedFolderItemFaults
{
public:
    // The handler is asked at each step of a file operation and answers with an errno, or 0 to let
    // the step go on for real. Destroying the object ends the faults, so its scope decides which
    // calls fail.
    FailedRenames()
        : ScopedFolderItemFaults([](FolderItemFaults::Step step, const QString&) {
            return step == FolderItemFaults::Step::Rename ? EIO : 0;
        })
    {
    }
};

} // namespace

// Adds one way to call any of the three writers, for the tests in which the encoding is expected
// to work and what matters is the file's last step or the space for it.
class ImageWritersMove : public ImageWriters
{
protected:
    bool write(Writer writer, FolderItem& temp, const FolderItem& dest)
    {
        const PictureRef picture = MakePicture(10, 10, true);
        switch (writer) {
        case Writer::PNG:
            return thread->SaveImagePNG(picture, item, temp, dest);
        case Writer::JPEG:
            return thread->SaveImageJPEG(picture, item, temp, dest, 80);
        case Writer::TIFF:
            return thread->SaveImageTIFF(picture, item, temp, dest);
        }
        // Reached only for a value outside the enumeration; false makes such a call look like a
        // failed save.
        return false;
    }
    // Built on a null path, so no real image stands behind these saves and none of the
    // expectations here concern carried metadata.
    FoundItemVBK item { QString() };
};

TEST_F(ImageWritersMove, ADestinationFolderRemovedDuringTheRunGivesTheMoveSentence)
{
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        thread->ErrorMessages.clear();
        // The fixture made the folder in SetUp; taking it away after that leaves the encoding able
        // to finish in tmp, so the move is the first thing that can fail.
        ASSERT_TRUE(QDir(out()).removeRecursively());
        FolderItem temp = temporary();
        EXPECT_FALSE(write(c.writer, temp, destination(c.name)));
        EXPECT_EQ(thread->ErrorMessages, QStringList { c.sentence + QStringLiteral(" (No such file or directory)") })
            << qPrintable(thread->ErrorMessages.join(u'\n'));
        // Deleting the temporary file is the caller's part, which this test does itself two lines
        // down, as the run would.
        EXPECT_TRUE(temp.Exists()) << "a failed move leaves the temporary file where it is";
        EXPECT_FALSE(QDir(out()).exists()) << "no folder is made";
        temp.Delete();
        EXPECT_EQ(entries(tmp()), QStringList());
        // The next case removes the folder again and asserts that this worked, so it has to be
        // there.
        QDir(dir.path()).mkpath("out");
    }
}

// A name taken after the run chose it (another instance writing the same names) is never written over: the output
// takes the next free New Name instead, counting on from the number New Name gave it, and nothing is lost.
TEST_F(ImageWritersMove, ANameTakenMeanwhileIsNeverOverwrittenAndTheOutputTakesTheNextFreeName)
{
    struct Taken
    {
        QString chosen; // the name the run chose
        QStringList there; // what the folder holds when the output is moved
        QString output; // where the output goes
    };
    // In the second case m is in the folder, so m.1 counts as number 1 of m: the search goes on
    // with m.2, which is taken, and ends at m.3. In the third there is no m, so the 7 belongs to
    // the name and the first number added gives m.7.1.
    const Taken cases[] = {
        { "m", { "m" }, "m.1" },
        // New Name chose m.1 for a taken m; m.1 and m.2 have been taken since.
        { "m.1", { "m", "m.1", "m.2" }, "m.3" },
        // A name that only looks numbered, with nothing it was numbered from: counted from itself.
        { "m.7", { "m.7" }, "m.7.1" },
    };
    for (const MoveCase& m : kMoveCases) {
        const QString name = QString::fromLatin1(m.name);
        const QString extension = name.mid(name.indexOf(u'.'));
        for (const Taken& c : cases) {
            SCOPED_TRACE(c.chosen.toStdString() + extension.toStdString());
            thread->ErrorMessages.clear();
            // The cases share names, so each begins with an empty folder; a file left by the case
            // before would count as taken and shift the number.
            ASSERT_TRUE(QDir(out()).removeRecursively() && QDir(dir.path()).mkpath("out"));
            QStringList expected { c.output + extension };
            for (const QString& name : c.there) {
                ImageFixtures::WriteBytes(out() + '/' + name + extension, "someone's own file");
                expected << name + extension;
            }
            FolderItem temp = temporary();
            // A taken name is not a failure: the save returns true and adds no sentence, even
            // though the output is not where the caller asked for it.
            EXPECT_TRUE(write(m.writer, temp, destination(c.chosen + extension)));
            EXPECT_EQ(thread->ErrorMessages, QStringList());
            for (const QString& name : c.there)
                EXPECT_EQ(ReadAll(out() + '/' + name + extension), "someone's own file");
            // The files planted above have 18 bytes, so more than 100 shows that an encoded image
            // is at this name and not one of them.
            EXPECT_GT(QFileInfo(out() + '/' + c.output + extension).size(), 100);
            // The list was built with the output first, while the folder is read in order of name.
            expected.sort();
            EXPECT_EQ(entries(out()), expected);
            EXPECT_EQ(entries(tmp()), QStringList());
        }
    }
}

TEST_F(ImageWritersMove, AFailedRenameGivesTheMoveSentenceAndLeavesNoOutput)
{
    // Stays in force for the whole test, clean-up included. That does no harm, as deleting the
    // temporary file is not a rename.
    const FailedRenames failing;
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        thread->ErrorMessages.clear();
        FolderItem temp = temporary();
        EXPECT_FALSE(write(c.writer, temp, destination(c.name)));
        EXPECT_EQ(thread->ErrorMessages, QStringList { c.sentence + QStringLiteral(" (Input/output error)") })
            << qPrintable(thread->ErrorMessages.join(u'\n'));
        expectNothingLeftAfterTheCallerDeletes(temp);
    }
}

// --- A full disk ---------------------------------------------------------------------------------------------------

namespace {

// Files may not grow past `bytes` while this lives, as on a full disk (writes fail with EFBIG).
class FileSizeLimit
{
public:
    // The limit belongs to the whole process and so reaches every thread and every file, a
    // worker's as well as the test's own. Going past it also raises SIGXFSZ, which by default ends
    // the process, so the write can return EFBIG only where that signal is ignored or handled.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Lowers the soft limit and leaves the hard one as it was. A process without privileges
        // may raise the soft limit again up to the hard one, which the destructor depends on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};

// The device that every write fails on as on a full disk (ENOSPC), reached through a descriptor path as the run
// reaches its nameless staging files: a writer's clean-up of a failed file cannot remove anything by that path.
class FullDisk
{
public:
    // The descriptor is -1 where the device does not exist, so Open has to be checked before File
    // is used.
    FullDisk()
        : m_fd(::open("/dev/full", O_RDWR | O_CLOEXEC))
    {
    }
    ~FullDisk()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns its descriptor; a copy would close the same number a second time, by then
    // perhaps another file's.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Open() const { return m_fd >= 0; }
    // The path leads to the open descriptor, so the item is of use only while this object lives.
    // Each call gives a new item for the same descriptor.
    FolderItem File() const { return FolderItem(DescriptorPath::Of(m_fd)); }

private:
    int m_fd;
};

// Noise, so that no encoder can squeeze the picture under a limit of a few kilobytes.
PictureRef noisePicture(int side)
{
    // The fixed seed gives the same picture in each run. Unsigned arithmetic wraps by definition,
    // and the shift by 8 drops the low bits, which repeat soonest in such a generator, and keeps
    // 24 for the colour. A side of 200 makes 120000 bytes of colour.
    PictureRef picture = Picture::New(side, side);
    quint32 seed = 7;
    for (int y = 0; y < side; ++y) {
        auto* px = reinterpret_cast<QRgb*>(picture->Image().scanLine(y));
        for (int x = 0; x < side; ++x)
            px[x] = (seed = seed * 1664525u + 1013904223u) >> 8;
    }
    return picture;
}

} // namespace

TEST_F(ImageWritersMove, AWriteThatRunsOutOfSpaceFailsWithoutAnOutput)
{
    const PictureRef picture = noisePicture(200);
    // The four files have names of their own because they may all exist at once: nothing is
    // deleted until the limit is lifted.
    FolderItem png = temporary("png"), jpeg = temporary("jpeg"), tiff = temporary("tiff"), bmp = temporary("bmp");
    // They start as true, the result that fails the test, so a save that was skipped could not
    // pass for one that failed as expected.
    bool wrotePng = true, wroteJpeg = true, wroteTiff = true, wroteBmp = true;
    {
        // The results are kept and checked after this block, because the limit would also hit the
        // test's own log if that goes to a file.
        const FileSizeLimit full(4096);
        wrotePng = thread->SaveImagePNG(picture, item, png, destination("f.png"));
        wroteJpeg = thread->SaveImageJPEG(picture, item, jpeg, destination("f.jpg"), 100);
        wroteTiff = thread->SaveImageTIFF(picture, item, tiff, destination("f.tiff"));
        wroteBmp = thread->SaveImageQTType(picture, bmp, CoreEngine::FileType2QTCode(CoreEngine::FormatBMP), 100);
    }
    EXPECT_FALSE(wrotePng);
    EXPECT_FALSE(wroteJpeg);
    EXPECT_FALSE(wroteTiff);
    EXPECT_FALSE(wroteBmp);
    EXPECT_FALSE(bmp.Exists()) << "the exporter path removes its own partial file";
    // Each sentence says why: the system's reason of the write that failed.
    ASSERT_EQ(thread->ErrorMessages.size(), 3);
    EXPECT_EQ(thread->ErrorMessages[0],
        "Failed to save \"f.png\" as PNG because the pixels could not be written. (File too large)");
    EXPECT_EQ(thread->ErrorMessages[1],
        QStringLiteral("Failed to export \"f.jpg\" as JEPG due to error code: %1. (File too large)")
            .arg(JERR_FILE_WRITE));
    // The few bytes of the TIFF header fit under the 4096, so Create succeeds and the pixels are
    // the first to fail. On the full device of the next test not even the header can be written,
    // and the sentence names Create.
    EXPECT_EQ(thread->ErrorMessages[2],
        "Failed to save \"f.tiff\" as TIFF because the 'WriteRGB' method failed. (File too large)");
    // The BMP is not in this list because the check above already found that it removed its own
    // file.
    for (FolderItem* temp : { &png, &jpeg, &tiff })
        if (temp->Exists())
            temp->Delete();
    EXPECT_EQ(entries(tmp()), QStringList());
    EXPECT_EQ(entries(out()), QStringList());
}

// A full disk is told as full: each writer's sentence, the JPEG encoder's code included, is followed by the
// system's reason.
TEST_F(ImageWritersMove, AFullDiskIsToldWithTheSystemsReason)
{
    const FullDisk disk;
    ASSERT_TRUE(disk.Open()) << "this system has no /dev/full";
    const PictureRef picture = noisePicture(200);
    // All four items lead to the one descriptor. They cannot disturb each other, since no write to
    // the device succeeds.
    FolderItem png = disk.File(), jpeg = disk.File(), tiff = disk.File(), bmp = disk.File();
    EXPECT_FALSE(thread->SaveImagePNG(picture, item, png, destination("f.png")));
    EXPECT_FALSE(thread->SaveImageJPEG(picture, item, jpeg, destination("f.jpg"), 100));
    EXPECT_FALSE(thread->SaveImageTIFF(picture, item, tiff, destination("f.tiff")));
    // As SaveImageQTType adds no sentence, its reason comes back through the optional last
    // argument, which the test before this one leaves out. The text is bare; the brackets are
    // added where a sentence is made from it.
    QString exporterReason;
    EXPECT_FALSE(thread->SaveImageQTType(
        picture, bmp, CoreEngine::FileType2QTCode(CoreEngine::FormatBMP), 100, &exporterReason));
    QString gifReason;
    EXPECT_FALSE(GifWriter::SaveAsGIFMBS(disk.File(), thread->GIFMakeNew(picture), &gifReason));

    const QString full = QStringLiteral(" (No space left on device)");
    EXPECT_EQ(thread->ErrorMessages,
        (QStringList { "Failed to save \"f.png\" as PNG because the pixels could not be written." + full,
            QStringLiteral("Failed to export \"f.jpg\" as JEPG due to error code: %1.").arg(JERR_FILE_WRITE) + full,
            // The TIFF header is written as the file is created.
            "Failed to save \"f.tiff\" as TIFF because the 'Create' method failed." + full }))
        << qPrintable(thread->ErrorMessages.join(u'\n'));
    EXPECT_EQ(exporterReason, "No space left on device");
    EXPECT_EQ(gifReason, "No space left on device");
    EXPECT_EQ(entries(out()), QStringList());
}

// A run whose files cannot grow tells each image's failure with the system's reason, whichever way its format is
// written: encoded in memory and written whole (JPEG, PNG), by the writer thread (TIFF, the exporter) or as a GIF.
TEST_F(ImageWritersMove, EachOutputFormatOfARunTellsTheSystemsReason)
{
    ImageFixtures::WritePng(source("n.png"), noisePicture(200)->Image());
    struct Case
    {
        qint32 kind;
        QString sentence;
    };
    const QString tooLarge = QStringLiteral(" (File too large)");
    // In a run the PNG is encoded in memory and then written whole, so running out of space is
    // told as the destination not opening. A direct SaveImagePNG into a temporary file, as in the
    // tests above, gets as far as its pixels and names those.
    const Case cases[] = {
        { 2,
            QStringLiteral("Failed to export \"n.jpg\" as JEPG due to error code: %1.").arg(JERR_FILE_WRITE)
                + tooLarge },
        { 1, "Failed to save \"n.png\" as PNG because the destination could not be opened for writing." + tooLarge },
        { 4, "Failed to save \"n.tiff\" as TIFF because the 'WriteRGB' method failed." + tooLarge },
        { 3, "Failed to save \"n.gif\" as GIF" + tooLarge },
        { 7, "Failed to save \"n.bmp\" as QT Type." + tooLarge },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TWSettings settings;
        settings.NewFormatKind = c.kind;
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(settings, { FolderItem(source("n.png")) }, out());
        bool ended = false;
        {
            // The worker is a thread of this process, so the limit set here holds for it too. The
            // braces lift it before the assertions and the reading of the output folder.
            const FileSizeLimit full(4096);
            ended = owner.Run(worker);
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(worker->ErrorMessages, QStringList { c.sentence }) << qPrintable(worker->ErrorMessages.join(u'\n'));
        EXPECT_EQ(entries(out()), QStringList());
    }
}

// A write is done only once its data, its close and its flush succeeded. Every output kind, in runs that answer Replace
// about the file an earlier run wrote: when the output's close fails (a network file system tells a delayed write
// error only then) or its flush before the replacement fails (a disk that could not keep the data), the run tells the
// writer's sentence with the system's reason, the older file keeps its bytes and nothing else is left.
TEST_F(ImageWritersMove, AFailedCloseOrFlushIsAFailedWriteAndKeepsTheOlderFile)
{
    ImageFixtures::WritePng(source("n.png"), ImageFixtures::Pattern(16, 12));
    ImageFixtures::WriteGif(source("n.gif"), ImageFixtures::Animation(16, 12, 3));
    struct Case
    {
        // The value given to NewFormatKind. The table holds every kind from 1 to 12, with 3 twice,
        // as a still GIF and as an animation.
        qint32 kind;
        bool animation; // a GIF source kept as an animation
        const char* closed; // the sentence of a failed close, %1 the output's name
        const char* format; // as the sentence of a failed move names it
    };
    const char* const exporterClosed = "Failed to save \"%1\" as QT Type.";
    const Case cases[] = {
        { 1, false, "Failed to save \"%1\" as PNG because the destination could not be opened for writing.", "PNG" },
        { 2, false, "Failed to export \"%1\" as JEPG due to error code: %code.", "JPEG" },
        { 3, false, "Failed to save \"%1\" as GIF", "GIF" },
        { 3, true, "Failed to save \"%1\" as GIF", "GIF" },
        { 4, false, "Failed to save \"%1\" as TIFF because the 'WriteRGB' method failed.", "TIFF" },
        { 5, false, exporterClosed, "QT Type" },
        { 6, false, exporterClosed, "QT Type" },
        { 7, false, exporterClosed, "QT Type" },
        { 8, false, exporterClosed, "QT Type" },
        { 9, false, exporterClosed, "QT Type" },
        { 10, false, exporterClosed, "QT Type" },
        { 11, false, "Failed to save \"%1\" as JPEG-2000.", "JPEG-2000" },
        { 12, false, exporterClosed, "QT Type" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.animation ? " animation" : ""));
        // With an empty folder the earlier run meets no taken name, which it needs, since it is
        // given no answers to questions.
        ASSERT_TRUE(QDir(out()).removeRecursively() && QDir(dir.path()).mkpath("out"));
        TWSettings settings;
        settings.NewFormatKind = c.kind;
        settings.NewFormatGIFGIFAnimations = c.animation;
        const std::vector<FolderItem> sources { FolderItem(source(c.animation ? "n.gif" : "n.png")) };
        ProcessRunOwner earlier;
        ASSERT_TRUE(earlier.Run(ProcessRunOwner::Batch(settings, sources, out())));
        const QStringList written = entries(out());
        // Takes the output's name from the folder, so the table needs no extensions; the single
        // entry also shows that the earlier run left no staging file.
        ASSERT_EQ(written.size(), 1);
        const QString name = written[0];
        const QByteArray older = ReadAll(out() + '/' + name);

        // The sentence for a failed flush. The flush comes just before the older file is replaced,
        // so its failure is told as a failed move and not as a failed encoding.
        const QString moved
            = QStringLiteral("Failed to save \"%1\" as %2 because the temporary file could not be moved "
                             "to the destination.")
                  .arg(name, QString::fromLatin1(c.format));
        // The first replacement puts in the output's name, the second the encoder's write error
        // code. Only the JPEG sentence has a place for the code; in the others the second
        // replacement finds nothing.
        const QString closed = QString::fromLatin1(c.closed)
                                   .replace("%1", name)
                                   .replace("%code", QString::number(Codecs::JpegFileWriteErrorCode()));
        // Both faults run against the same older file, so the second round also depends on the
        // first having left that file and the folder as they were.
        for (const auto& [step, sentence] : { std::pair { FolderItemFaults::Step::Close, closed },
                 std::pair { FolderItemFaults::Step::Sync, moved } }) {
            SCOPED_TRACE(sentence.toStdString());
            // Fails each call of the chosen step for as long as it lives, not just the first, so a
            // retry inside the writer would not get past it.
            const ScopedFolderItemFaults failing(
                [step](FolderItemFaults::Step s, const QString&) { return s == step ? EIO : 0; });
            ProcessRunOwner owner;
            owner.answers = { ProcessRunOwner::Answer { 1, false } }; // Replace
            auto worker = ProcessRunOwner::Batch(settings, sources, out());
            ASSERT_TRUE(owner.Run(worker));
            // Proves that the run met the taken name and was told to replace it; without the
            // question the older file would have survived for another reason.
            EXPECT_EQ(owner.questions.size(), 1);
            EXPECT_EQ(worker->ErrorMessages, QStringList { sentence + QStringLiteral(" (Input/output error)") })
                << qPrintable(worker->ErrorMessages.join(u'\n'));
            // The same list as before means neither a staging file nor an output under a new name.
            EXPECT_EQ(entries(out()), written);
            EXPECT_EQ(ReadAll(out() + '/' + name), older) << "the older file was replaced";
        }
    }
}

// --- The system exporter -------------------------------------------------------------------------------------------

TEST_F(ImageWriters, ExporterWritesEachFormatAtFullQualityIntoTheGivenFile)
{
    struct Case
    {
        CoreEngine::FormatKind kind;
        const char* readAs;
        const char* identified;
    };
    // A MacPaint picture has a fixed page of 576 by 720, whatever the 31 by 17 given. The
    // QuickTime image has empty texts because the loop leaves it before they are used.
    const Case cases[]
        = { { CoreEngine::FormatPhotoshop, "", "PSD 31 17" }, { CoreEngine::FormatPICT, "PICT", "PICT 31 17" },
              { CoreEngine::FormatBMP, "", "BMP3 31 17" }, { CoreEngine::FormatSGI, "", "SGI 31 17" },
              { CoreEngine::FormatMacPaint, "MAC", "MAC 576 720" }, { CoreEngine::FormatTarga, "TGA", "TGA 31 17" },
              { CoreEngine::FormatJPEG2000, "", "JP2 31 17" }, { CoreEngine::FormatQuickTimeImage, "", "" } };
    WriterTest::EnsureMagick();
    const PictureRef picture = MakePicture(31, 17, false);
    for (const Case& c : cases) {
        const QString typeCode = CoreEngine::FileType2QTCode(c.kind);
        SCOPED_TRACE(typeCode.toStdString());
        // The kind is part of the name because the QuickTime image's file is left where it is,
        // while the others are renamed away.
        FolderItem file = temporary(QStringLiteral("VBKTemp-%1").arg(int(c.kind)));
        ASSERT_TRUE(thread->SaveImageQTType(picture, file, typeCode, 100));
        // Quality 100 is the exporter's lossless 1024. A MacPaint file holds the time it was written.
        if (c.kind != CoreEngine::FormatMacPaint) {
            // Equal bytes, not merely a readable file, show which quality reached the exporter.
            EXPECT_EQ(ReadAll(file.NativePath()), exported(typeCode, *picture, 1024));
        }
        if (c.kind == CoreEngine::FormatQuickTimeImage) {
            // An atom starts with four bytes of size followed by four of type, so the type is read
            // at offset 4.
            EXPECT_EQ(ReadAll(file.NativePath()).mid(4, 4), "idsc"); // its atoms are checked with the encoder
            continue;
        }
        expectIdentified(file.NativePath(), c.identified, c.readAs);
        // Our own importer takes it back under the format's extension.
        const QString named = out() + "/out" + CoreEngine::FileType2Extension(c.kind);
        // The temporary name has no extension, and the importer is to be tried with a file named
        // as a user would have it.
        ASSERT_TRUE(QFile::rename(file.NativePath(), named));
        const FoundItemVBK imported(named);
        EXPECT_FALSE(imported.FailedToLoad);
        // Drops the first word of the identified text, so "PSD 31 17" is compared as "31 17".
        EXPECT_EQ(QString("%1 %2").arg(imported.Width).arg(imported.Height), QString(c.identified).section(' ', 1));
    }
    EXPECT_TRUE(thread->ErrorMessages.isEmpty()) << "the exporter path leaves the sentences to the run";
}

TEST_F(ImageWriters, ExporterQualityIsScaledTo1024)
{
    WriterTest::EnsureMagick();
    const PictureRef picture = MakePicture(64, 64, false);
    const QString jp2 = CoreEngine::FileType2QTCode(CoreEngine::FormatJPEG2000);
    FolderItem file = temporary();
    ASSERT_TRUE(thread->SaveImageQTType(picture, file, jp2, 50));
    const QByteArray written = ReadAll(file.NativePath());
    // 50 of 100 becomes 50 * 1024 / 100 = 512. The comparison with 1024 after it is needed too: if
    // quality made no difference to this picture, the first one would hold for any scaling.
    EXPECT_EQ(written, exported(jp2, *picture, 512));
    EXPECT_NE(written, exported(jp2, *picture, 1024));
    expectIdentified(file.NativePath(), "JP2 64 64");
}

TEST_F(ImageWriters, AFailedExportWritesNothingAndLeavesOthersFilesAlone)
{
    const PictureRef picture = MakePicture(8, 8, false);
    FolderItem file = temporary();
    EXPECT_FALSE(thread->SaveImageQTType(picture, file, "WXYZ", 100)) << "no exporter for the type";
    // An unknown type has to be refused before the file is made. The link test further down puts
    // its link at this same path and needs it free.
    EXPECT_FALSE(file.Exists());

    FolderItem nowhere(dir.file("gone/VBKTemp-x"));
    EXPECT_FALSE(thread->SaveImageQTType(picture, nowhere, "BMPf", 100));

    // A write that fails part way, as on a full disk, takes what it wrote with it.
    {
        FolderItem partial = temporary(QStringLiteral("VBKTemp-partial"));
        // The support library's class of this name, not the one defined above in this file. At
        // three bytes a pixel the picture needs 90000 bytes, so the write begins and breaks off at
        // 512.
        const WriterTest::FileSizeLimit full(512);
        EXPECT_FALSE(thread->SaveImageQTType(MakePicture(200, 150, false), partial, "BMPf", 100));
        EXPECT_FALSE(partial.Exists());
    }

    // A name that cannot be opened (a link put there by someone else) is left as it is, and so is its target.
    ImageFixtures::WriteBytes(dir.file("victim"), "keep me");
    ASSERT_TRUE(QFile::link(dir.file("victim"), file.NativePath()));
    EXPECT_FALSE(thread->SaveImageQTType(picture, file, "BMPf", 100));
    // The clean-up of a failed export may remove only a file that the export itself opened.
    // Deleting by path whatever stood there would take away the link.
    EXPECT_TRUE(file.IsAlias());
    EXPECT_EQ(ReadAll(dir.file("victim")), "keep me");
    EXPECT_TRUE(thread->ErrorMessages.isEmpty());
}
