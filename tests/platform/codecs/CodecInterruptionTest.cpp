// Every reader and writer stops part-way when its thread's check says so, and leaves no file and no hold behind.
#include "platform/codecs/ExporterWriter.h"
#include "platform/codecs/GifReader.h"
#include "platform/codecs/GifThumbnail.h"
#include "platform/codecs/GifWriter.h"
#include "platform/codecs/JpegReader.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/MagickReader.h"
#include "platform/codecs/PngReader.h"
#include "platform/codecs/PngWriter.h"
#include "platform/codecs/RawReader.h"
#include "platform/codecs/TiffReader.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/Interruption.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QDir>

#include <functional>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Large enough that each codec asks its check more than three times in a whole run, which the test
// below insists on.
constexpr int kSide = 256;
const QSize kThumbnailBox(16, 16);

// The inputs every case may read, made once per test in its own folder.
struct Inputs
{
    // Writes one file for each reading path that has a case of its own: a progressive or CMYK JPEG
    // and an interlaced PNG are decoded differently from the plain ones. The folder belongs to the
    // caller's TempDir, which must outlive this object.
    explicit Inputs(const TestSupport::TempDir& dir)
        : folder(dir.path())
    {
        const QImage pattern = ImageFixtures::Pattern(kSide, kSide);
        ImageFixtures::WriteJpeg(dir.file("in.jpg"), pattern);
        ImageFixtures::JpegOptions progressive;
        progressive.progressive = true;
        ImageFixtures::WriteJpeg(dir.file("progressive.jpg"), pattern, progressive);
        ImageFixtures::JpegOptions cmyk;
        cmyk.cmyk = true;
        ImageFixtures::WriteJpeg(dir.file("cmyk.jpg"), pattern, cmyk);
        ImageFixtures::WritePng(dir.file("in.png"), pattern);
        ImageFixtures::PngOptions interlaced;
        interlaced.interlace = true;
        ImageFixtures::WritePng(dir.file("interlaced.png"), pattern, interlaced);
        ImageFixtures::WriteTiff(dir.file("in.tif"), pattern);
        ImageFixtures::GifSpec gif { kSide, kSide, { 0x000000, 0xFFFFFF }, 0, false, {}, {} };
        ImageFixtures::GifFrame frame;
        frame.width = frame.height = kSide;
        // Each pixel is index 1, the white entry of the two-colour table above.
        frame.pixels = QByteArray(kSide * kSide, '\1');
        gif.frames.push_back(frame);
        ImageFixtures::WriteGif(dir.file("in.gif"), gif);
        pattern.save(dir.file("in.bmp"), "BMP");
        ImageFixtures::WriteDng(dir.file("in.dng"), kSide, kSide);
        QString reason;
        // The model and the picture are made here, before a check is installed, so that the
        // thumbnail and writer cases count only the asks of their own work.
        gifModel = GifReader::Read(dir.file("in.gif"), reason);
        picture = Picture::FromImage(pattern);
    }
    QString file(const QString& name) const { return folder + '/' + name; }

    QString folder;
    GIFRef gifModel;
    PictureRef picture;
};

// One codec call; it throws when it fails, so that only an interruption or success remain.
struct CodecCase
{
    const char* name;
    std::function<void(const Inputs&)> run;
};

// Turns a reported failure into an exception of another type than Interrupted. A codec that merely
// fails therefore breaks the counting run, and cannot pass for an interrupted one in the second
// run.
void expectRead(bool ok, const QString& reason)
{
    if (!ok)
        throw std::runtime_error(reason.toStdString());
}

// For readers that fill an image passed to them; its type is deduced from the reader's own
// signature. The cases that read at full size pass `{}` as the box, which makes an invalid QSize.
template <class Image>
void readInto(bool (*read)(const QString&, Image&, QString&, QSize), const QString& path, QSize box)
{
    Image out;
    QString reason;
    expectRead(read(path, out, reason, box), reason);
}

// For readers that return the picture itself, with null as their sign of failure.
void readPicture(PictureRef (*read)(const QString&, QString&), const QString& path)
{
    QString reason;
    expectRead(read(path, reason) != nullptr, reason);
}

// Writes to "out", the one name the writing cases share, so that the test knows which file to
// remove between runs.
void exportAs(const Inputs& in, const char* typeCode)
{
    const Codecs::ExportResult result = Codecs::Export(typeCode, *in.picture, 1024, in.file("out"));
    expectRead(result.lastError == 0, result.reason);
}

const CodecCase kCases[] = {
    { "JpegRead", [](const Inputs& in) { readInto(JpegReader::Read, in.file("in.jpg"), {}); } },
    { "JpegReadProgressive", [](const Inputs& in) { readInto(JpegReader::Read, in.file("progressive.jpg"), {}); } },
    { "JpegReadCmyk", [](const Inputs& in) { readInto(JpegReader::Read, in.file("cmyk.jpg"), {}); } },
    { "JpegReadReduced", [](const Inputs& in) { readInto(JpegReader::Read, in.file("in.jpg"), kThumbnailBox); } },
    { "PngRead", [](const Inputs& in) { readInto(PngReader::Read, in.file("in.png"), {}); } },
    { "PngReadInterlaced", [](const Inputs& in) { readInto(PngReader::Read, in.file("interlaced.png"), {}); } },
    { "PngReadReduced", [](const Inputs& in) { readInto(PngReader::Read, in.file("in.png"), kThumbnailBox); } },
    { "TiffRead", [](const Inputs& in) { readInto(TiffReader::Read, in.file("in.tif"), {}); } },
    { "TiffReadReduced", [](const Inputs& in) { readInto(TiffReader::Read, in.file("in.tif"), kThumbnailBox); } },
    { "GifRead",
        [](const Inputs& in) {
            QString reason;
            expectRead(GifReader::Read(in.file("in.gif"), reason) != nullptr, reason);
        } },
    { "GifThumbnail",
        [](const Inputs& in) {
            expectRead(GifThumbnail::FirstFrameReduced(*in.gifModel, kThumbnailBox) != nullptr, {});
        } },
    { "MagickRead", [](const Inputs& in) { readPicture(MagickReader::Read, in.file("in.bmp")); } },
    { "RawRead", [](const Inputs& in) { readPicture(RawReader::Read, in.file("in.dng")); } },
    { "JpegWrite",
        [](const Inputs& in) {
            const Codecs::JpegWriteResult result = Codecs::WriteJpeg(in.file("out"), *in.picture, {});
            expectRead(result.ok(), result.reason);
        } },
    { "PngWrite",
        [](const Inputs& in) {
            Codecs::PngWriter png;
            // Holds the result of the last step tried. The chain of && ends at the first step that
            // fails, so the reason thrown below is that step's own.
            Codecs::WriteResult r;
            (r = png.OpenWriteDestination(in.file("out"))) && (r = png.SetRGBPicture(*in.picture))
                && (r = png.SetHeader(false, -1)) && (r = png.WriteInfo()) && (r = png.WriteRows())
                && (r = png.WriteEnd());
            expectRead(r.ok, r.reason);
        } },
    { "TiffWrite",
        [](const Inputs& in) {
            Codecs::TiffWriter tiff;
            Codecs::WriteResult r;
            (r = tiff.Create(in.file("out"))) && (r = tiff.WriteRGB(*in.picture));
            expectRead(r.ok, r.reason);
            // Reached only after a successful write. An interruption leaves by exception and skips
            // it, and even so no file may remain.
            tiff.Close();
        } },
    { "GifWrite",
        [](const Inputs& in) {
            const Codecs::WriteResult r = GifWriter::Write(in.file("out"), *in.gifModel);
            expectRead(r.ok, r.reason);
        } },
    { "MacPaintWrite", [](const Inputs& in) { exportAs(in, "PNTG"); } },
    { "QuickTimeImageWrite", [](const Inputs& in) { exportAs(in, "qtif"); } },
    { "MagickWrite", [](const Inputs& in) { exportAs(in, "BMPf"); } },
};

class CodecInterruption : public ::testing::TestWithParam<CodecCase>
{
};

// Asks are counted; the check says stop from the ask after `allowed` on.
Interruption::Check countingCheck(int& asked, int allowed)
{
    // Counts through a reference, so `asked` must outlive the scope that holds the check. With
    // `allowed` at 2 the first two asks get false, and the third and all later ones get true.
    return [&asked, allowed] { return ++asked > allowed; };
}

// Sorted by name, so that two listings of the same files compare equal.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Runs the same codec call three times: once to count its asks, once to be stopped part-way, and
// once more with no check at all. The counts from the first run show that the second really ended
// early.
TEST_P(CodecInterruption, StopsWhenToldLeavingNoFileAndWorksAgainAfterwards)
{
    const CodecCase& c = GetParam();
    const TestSupport::TempDir dir;
    const Inputs inputs(dir);
    // Taken once the inputs exist, so that only what a codec leaves behind can change the listing.
    const QStringList before = filesIn(dir.path());

    int asked = 0;
    {
        // With this limit the check never says stop; it only counts.
        const Interruption::Scope scope(countingCheck(asked, std::numeric_limits<int>::max()));
        ASSERT_NO_THROW(c.run(inputs));
    }
    const int wholeRun = asked;
    constexpr int kAllowed = 2;
    // At least four asks are needed: two that are allowed, the third that says stop, and one that
    // is then never reached.
    ASSERT_GT(wholeRun, kAllowed + 1) << "asked too seldom to stop part-way";
    // Clears away what a writer made in the counting run, which would otherwise spoil the
    // comparison with `before`; for readers there is nothing to remove.
    QFile::remove(inputs.file("out"));

    // The counter goes on from its old value unless it is reset, and the second run would then be
    // stopped at its very first ask.
    asked = 0;
    {
        const Interruption::Scope scope(countingCheck(asked, kAllowed));
        EXPECT_THROW(c.run(inputs), Interruption::Interrupted);
    }
    // Our own loops throw at the first stop; a library stopped by its own progress callback is asked once more by
    // the code that then throws.
    EXPECT_LE(asked, kAllowed + 2) << "went on after the check said stop";
    // The bound above allows up to 4 asks, which a short run could reach by simply finishing; this
    // one demands fewer than the whole run made.
    EXPECT_LT(asked, wholeRun);
    EXPECT_EQ(filesIn(dir.path()), before);

    EXPECT_NO_THROW(c.run(inputs)); // no check installed: nothing is interrupted, nothing was left in a bad state
}

// The case's name becomes part of the test's name, so names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, CodecInterruption, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

// Nests two scopes with opposite answers, so that each step shows which check is in force: none at
// first, then the inner one in place of the outer, then the outer again, and none at the end.
TEST(Interruption, AScopeRestoresTheCheckBeforeIt)
{
    EXPECT_FALSE(Interruption::Requested());
    {
        const Interruption::Scope outer([] { return true; });
        {
            // The inner check replaces the outer one rather than joining it: if both were asked,
            // the outer one's stop would make Point throw here.
            const Interruption::Scope inner([] { return false; });
            EXPECT_NO_THROW(Interruption::Point());
        }
        EXPECT_THROW(Interruption::Point(), Interruption::Interrupted);
    }
    EXPECT_NO_THROW(Interruption::Point());
}

} // namespace
