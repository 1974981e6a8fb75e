// Batch runs over temporary folders: status texts, progress and times, output names and formats, and the error
// sentences of each refused step. The owner's handshake itself is in ThreadProcessImageThreadTest.cpp.
#include "ProcessRunOwner.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "platform/DescriptorPath.h"
#include "platform/FolderItemFaults.h"
#include "platform/FolderItemTestFiles.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "platform/codecs/JpegWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

using HandOver = ProcessRunOwner::HandOver;

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// A PNG of width x height; past a million pixels its data holds one short row only (a few hundred bytes that
// declare a huge picture). Whole data is stored uncompressed, as the readers weigh the bytes against the size.
FolderItem declaredPngAt(const TestSupport::TempDir& dir, const QString& name, int width, int height)
{
    using ImageFixtures::Be32;
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        return Be32(quint32(data.size())) + type + data + Be32(ImageFixtures::Crc32(type + data));
    };
    const QByteArray header = Be32(quint32(width)) + Be32(quint32(height)) + QByteArray("\x08\x02\0\0\0", 5);
    const bool whole = qint64(width) * height <= 1'000'000;
    const QByteArray data = whole ? QByteArray((1 + 3 * qint64(width)) * height, '\0') : QByteArray(1 + 3 * 64, '\x40');
    QFile file(dir.file(name));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", qCompress(data, whole ? 0 : -1).mid(4)) + chunk("IEND", {}));
    return FolderItem(dir.file(name));
}

FolderItem jpegAt(const TestSupport::TempDir& dir, const QString& name, int width = 40, int height = 30)
{
    ImageFixtures::WriteJpeg(dir.file(name), ImageFixtures::Pattern(width, height));
    return FolderItem(dir.file(name));
}

} // namespace

TEST(ThreadProcessImage, BatchRunPublishesPhasesProgressAndTimes)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    const std::vector<FolderItem> sources { jpegAt(src, "a.jpg"), FolderItem(src.file("gone.jpg")),
        jpegAt(src, "b.jpeg"), jpegAt(src, "c.jpg") };
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(TWSettings(), sources, dest.path());
    ASSERT_TRUE(owner.Run(worker));

    // The clock moves 10 s at each hand-over; the run began after "Configuring...".
    const std::vector<std::tuple<QString, QString, int, int, bool, QString, QString>> expected {
        { "Configuring...", "", 0, 0, false, "00:00:00", "00:00:00" },
        { "Cleaning file list...", "", 0, 0, false, "00:00:00", "00:00:00" },
        { "Processing...", "", 0, 0, false, "00:00:00", "00:00:00" },
        { "Processing image... a.jpg", "Images processed: 1 of 3", 100, 0, true, "00:00:40", "00:00:20" },
        { "Processing image... b.jpeg", "Images processed: 2 of 3", 100, 50, true, "00:00:15", "00:00:30" },
        { "Processing image... c.jpg", "Images processed: 3 of 3", 100, 100, true, "00:00:00", "00:00:40" },
        { "Processing image... c.jpg", "Images processed: 3 of 3", 100, 100, true, "00:00:00", "00:00:40" },
    };
    ASSERT_EQ(owner.handOvers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const HandOver& h = owner.handOvers[i];
        EXPECT_EQ(h.reason, -1);
        EXPECT_EQ(
            std::tuple(h.major, h.minor, h.maximum, h.value, h.showRemaining, h.remaining, h.elapsed), expected[i])
            << "hand-over " << i;
    }
    EXPECT_TRUE(worker->Finished());
    EXPECT_FALSE(worker->Fresh());
    EXPECT_EQ(worker->ErrorMessages, QStringList { "Source file \"gone.jpg\" could not be found!" });
    EXPECT_EQ(worker->SourceItem.size(), 3u);
    // A kept JPEG format is written with ".jpg", whatever the source's extension was.
    EXPECT_EQ(filesIn(dest.path()), (QStringList { "a.jpg", "b.jpg", "c.jpg" }));
}

// The run finds its sources' files itself, so that the window starting it never waits on a look-up; a missing
// reference or file gets the same sentence as a missing file given as such.
TEST(ThreadProcessImage, ReferencesAreLookedUpByTheRun)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    // Both files exist together: the gone file's inode must not pass on to the other, which its reference would
    // then find.
    const auto kept = SmartFolderItemVBK::Create(jpegAt(src, "a.jpg"));
    const auto gone = SmartFolderItemVBK::Create(jpegAt(src, "gone.jpg"));
    ASSERT_TRUE(QFile::remove(src.file("gone.jpg")));
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(TWSettings(), {}, dest.path());
    worker->SourceReferences = { kept, nullptr, gone };
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(worker->ErrorMessages,
        (QStringList { "Source file \"gone.jpg\" could not be found!", "Source file 1 could not be found!" }));
    EXPECT_TRUE(worker->SourceReferences.empty());
    EXPECT_EQ(filesIn(dest.path()), QStringList { "a.jpg" });
}

TEST(ThreadProcessImage, DestinationChecksEndTheRunBeforeAnyImage)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    ImageFixtures::WriteBytes(dest.file("plain"), "x");
    const std::vector<FolderItem> sources { jpegAt(src, "a.jpg") };

    struct Case
    {
        QString destination;
        QString sentence;
    };
    const Case cases[] = {
        { dest.file("plain"), "Destination is not a folder." },
        // ENOENT and ENOTDIR are the framework's "file not found"; the system's reason tells them apart.
        { dest.file("missing/deeper"), "Destination could not be created (Error: 101). (No such file or directory)" },
        { dest.file("plain/below"), "Destination could not be created (Error: 101). (Not a directory)" },
    };
    for (const Case& c : cases) {
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(TWSettings(), sources, c.destination);
        ASSERT_TRUE(owner.Run(worker));
        EXPECT_EQ(worker->ErrorMessages, QStringList { c.sentence }) << qPrintable(worker->ErrorMessages.join('\n'));
        EXPECT_FALSE(worker->Finished());
        ASSERT_EQ(owner.handOvers.size(), 1u);
        EXPECT_EQ(owner.handOvers[0].major, "Configuring...");
    }

    // A missing folder whose parent exists is made, and the run goes on into it.
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(TWSettings(), sources, dest.file("new"));
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << qPrintable(worker->ErrorMessages.join('\n'));
    EXPECT_EQ(filesIn(dest.file("new")), QStringList { "a.jpg" });
}

TEST(ThreadProcessImage, ADestinationThatIsNotWritableIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "every folder is writable for root";
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    QDir().mkdir(dest.file("locked"));
    QFile::setPermissions(dest.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(TWSettings(), { jpegAt(src, "a.jpg") }, dest.file("locked"));
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(worker->ErrorMessages, QStringList { "Destination is not writable. (Permission denied)" });
    EXPECT_FALSE(worker->Finished());
}

TEST(ThreadProcessImage, FilesThatFailToLoadAreLoggedAndPublishNothing)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    ImageFixtures::WriteBytes(src.file("text.png"), "not a picture");
    ImageFixtures::WriteJpeg(src.file("cut.jpg"), ImageFixtures::Pattern(64, 64));
    ImageFixtures::Truncate(src.file("cut.jpg"), 40);
    const std::vector<FolderItem> sources { FolderItem(src.file("text.png")), FolderItem(src.file("cut.jpg")) };

    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(TWSettings(), sources, dest.path());
    ASSERT_TRUE(owner.Run(worker));
    // Each with the reader's reason.
    EXPECT_EQ(worker->ErrorMessages,
        (QStringList { "Failed to load file: " + src.file("text.png") + " (Not a PNG file)",
            "Failed to load file: " + src.file("cut.jpg") + " (The file is cut short before the end of its picture)" }))
        << qPrintable(worker->ErrorMessages.join('\n'));
    for (const HandOver& h : owner.handOvers)
        EXPECT_FALSE(h.showRemaining) << qPrintable(h.major);
    EXPECT_TRUE(worker->Finished());
    EXPECT_TRUE(filesIn(dest.path()).isEmpty());
}

// A file the reader lets through damaged is written from what could be read, and the Error Log names it with the
// reader's words, so the person knows which output to look at. A reader that refuses a damaged file fails its load.
TEST(ThreadProcessImage, AFileReadDamagedIsWrittenAndNamedInTheErrorLog)
{
    const QImage noisy = ImageFixtures::NoisyGradient(200, 150);
    const QString cutShort = QStringLiteral("The file is cut short before the end of its picture");
    ImageFixtures::JpegOptions progressive;
    progressive.progressive = true;
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> write;
        double kept; // the share of the file left; 1 for the whole file
        QString damage; // the reader's words after the sentence; empty for no line
        bool loads;
    };
    const Case cases[] = {
        { "cut.jpg", [&](const QString& p) { ImageFixtures::WriteJpeg(p, noisy); }, 0.6, "Premature end of JPEG file",
            true },
        { "progressive-cut.jpg", [&](const QString& p) { ImageFixtures::WriteJpeg(p, noisy, progressive); }, 0.6,
            "Premature end of JPEG file", true },
        { "whole.jpg", [&](const QString& p) { ImageFixtures::WriteJpeg(p, noisy); }, 1.0, {}, true },
        { "cut.png", [&](const QString& p) { ImageFixtures::WritePng(p, noisy); }, 0.6, cutShort, true },
        { "third-frame-cut.gif",
            [](const QString& p) { ImageFixtures::WriteGif(p, ImageFixtures::Animation(40, 30, 3)); }, 0.8, cutShort,
            true },
        // Many GIFs end without their trailer: no frame is lost.
        { "no-trailer.gif", [](const QString& p) { ImageFixtures::WriteGif(p, ImageFixtures::Animation(40, 30, 3)); },
            -1, {}, true },
        { "cut.tif", [&](const QString& p) { ImageFixtures::WriteTiff(p, noisy); }, 0.6, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir src;
        TestSupport::TempDir dest;
        const QString path = src.file(QString::fromLatin1(c.name));
        c.write(path);
        const qint64 size = QFileInfo(path).size();
        if (c.kept < 0)
            ImageFixtures::Truncate(path, size - 1);
        else if (c.kept < 1)
            ImageFixtures::Truncate(path, qint64(double(size) * c.kept));

        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(TWSettings(), { FolderItem(path) }, dest.path());
        ASSERT_TRUE(owner.Run(worker));
        const QStringList damaged = c.damage.isEmpty()
            ? QStringList()
            : QStringList { "Damaged file loaded as far as it could be read: " + path + " (" + c.damage + ")" };
        if (c.loads)
            EXPECT_EQ(worker->ErrorMessages, damaged) << qPrintable(worker->ErrorMessages.join('\n'));
        else
            EXPECT_TRUE(worker->ErrorMessages.size() == 1
                && worker->ErrorMessages[0].startsWith("Failed to load file: " + path))
                << qPrintable(worker->ErrorMessages.join('\n'));
        EXPECT_EQ(filesIn(dest.path()).size(), c.loads ? 1 : 0);
    }
}

TEST(ThreadProcessImage, OutputFormatFollowsTheSettingsAndTheSource)
{
    struct Case
    {
        qint32 newFormatKind;
        QString source;
        QString output;
    };
    const Case cases[] = {
        { 0, "p.png", "p.png" }, // kept
        { 0, "p.tif", "p.tiff" }, { 2, "p.png", "p.jpg" },
        { 1, "a.b.c.jpg", "a.b.c.png" }, // only the last extension is replaced
        { 7, "p.png", "p.bmp" }, // through the exporter
        { -1, "p.png", "p.jpg" }, // unknown gives JPEG
        { 99, "p.png", "p.jpg" }, // so does a code from a damaged preset
    };
    for (const Case& c : cases) {
        TestSupport::TempDir src;
        TestSupport::TempDir dest;
        const QImage image = ImageFixtures::Pattern(20, 10);
        if (c.source.endsWith(".png"))
            ImageFixtures::WritePng(src.file(c.source), image);
        else if (c.source.endsWith(".tif"))
            ImageFixtures::WriteTiff(src.file(c.source), image);
        else
            ImageFixtures::WriteJpeg(src.file(c.source), image);
        TWSettings settings;
        settings.NewFormatKind = c.newFormatKind;
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(settings, { FolderItem(src.file(c.source)) }, dest.path());
        ASSERT_TRUE(owner.Run(worker));
        EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << qPrintable(worker->ErrorMessages.join('\n'));
        EXPECT_EQ(filesIn(dest.path()), QStringList { c.output }) << c.newFormatKind << " " << qPrintable(c.source);
        // One image: nothing to divide, the progress shows 0.
        ASSERT_EQ(owner.Of(-1).size(), 5u);
        EXPECT_EQ(owner.Of(-1)[3].value, 0);
    }
}

TEST(ThreadProcessImage, RenamedOutputsAreNumberedAndNeverLeaveTheFolder)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    TWSettings settings;
    settings.NewFormatKind = 1;
    settings.RenameEnabled = true; // "image " and the counter
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(settings, { jpegAt(src, "x.jpg"), jpegAt(src, "y.jpg") }, dest.path());
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(filesIn(dest.path()), (QStringList { "image 1 of 2.png", "image 2 of 2.png" }));

    // A short date with "/" in it, and a rename text with one, stay one name inside the destination.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TestSupport::TempDir dated;
    settings.RenameFileName = "../up/";
    settings.RenamePrependage = 0;
    settings.RenameAppendage = 7;
    ProcessRunOwner second;
    auto datedRun = ProcessRunOwner::Batch(settings, { jpegAt(src, "x.jpg") }, dated.path());
    ASSERT_TRUE(second.Run(datedRun));
    QLocale::setDefault(previous);
    const QStringList written = filesIn(dated.path());
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith("...up.")) << qPrintable(written[0]);
    EXPECT_TRUE(written[0].endsWith(".png"));
    EXPECT_FALSE(QFileInfo::exists(dated.path() + "/../up"));
}

TEST(ThreadProcessImage, AnImageTooLargeForMemoryIsSkippedAndTheRunGoesOn)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    TWSettings settings;
    settings.ScaleMode = 2; // exact pixels, beyond the pixel budget
    settings.ScaleWidthEnabled = true;
    settings.ScaleHeightEnabled = true;
    settings.ScaleNewWidth = 60000;
    settings.ScaleNewHeight = 60000;
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch(settings, { jpegAt(src, "big.jpg"), jpegAt(src, "next.jpg") }, dest.path());
    ASSERT_TRUE(owner.Run(worker));
    ASSERT_EQ(worker->ErrorMessages.size(), 2);
    EXPECT_EQ(worker->ErrorMessages[0],
        "Skipped \"big.jpg\" as Tarnwick 2 ran out of memory. The image was too unusually large. You may need to use "
        "another app like Preview.app to downscale this image first.");
    EXPECT_TRUE(worker->ErrorMessages[1].startsWith("Skipped \"next.jpg\""));
    EXPECT_TRUE(worker->Finished());
    EXPECT_TRUE(filesIn(dest.path()).isEmpty());
}

TEST(ThreadProcessImage, PreviewHandsOverThePictureOnce)
{
    TestSupport::TempDir src;
    const FolderItem file = jpegAt(src, "p.jpg", 64, 48);
    const FoundItemVBK imported(file.NativePath());
    TWSettings settings;
    settings.ScaleWidthEnabled = true;
    settings.ScaleHeightEnabled = true;
    settings.ScaleNewWidth = 50;
    settings.ScaleNewHeight = 50;

    // Without the settings the imported picture comes unchanged; with them it is adjusted at full size.
    for (bool use : { false, true }) {
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Preview(settings, file, use);
        worker->AskedToStop = true; // a cancel does not concern a preview
        ASSERT_TRUE(owner.Run(worker));
        ASSERT_EQ(owner.pictures.size(), 1u);
        ASSERT_TRUE(owner.pictures[0]);
        const QImage& picture = owner.pictures[0]->Image();
        if (use) {
            EXPECT_EQ(picture.size(), QSize(32, 24));
        } else {
            EXPECT_EQ(picture, imported.ImportedPicture->Image());
        }
        EXPECT_EQ(owner.Of(-1).size(), 4u); // cleaning, processing, the image's status, the end
        EXPECT_TRUE(worker->ErrorMessages.isEmpty());
        EXPECT_TRUE(worker->Finished());
    }
}

TEST(ThreadProcessImage, PreviewOfAFileThatFailsHandsOverNothing)
{
    TestSupport::TempDir src;
    ImageFixtures::WriteBytes(src.file("bad.jpg"), "no picture");
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Preview(TWSettings(), FolderItem(src.file("bad.jpg")), true);
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_TRUE(owner.pictures.empty());
    EXPECT_TRUE(owner.Of(1).empty());
    EXPECT_FALSE(worker->DestinationImage);
    EXPECT_EQ(worker->ErrorMessages,
        QStringList { "Failed to load file: " + src.file("bad.jpg") + " (Not a JPEG file: starts with 0x6e 0x6f)" })
        << qPrintable(worker->ErrorMessages.join('\n'));
}

TEST(ThreadProcessImage, PreviewsSharingAKeptSourceReadTheFileOnceAndNeverChangeIt)
{
    TestSupport::TempDir src;
    const FolderItem file = jpegAt(src, "p.jpg", 64, 48);
    const FoundItemVBK imported(file.NativePath());
    // Steps that change the picture they are given in place.
    TWSettings settings;
    settings.OrientationFlipHoriz = true;
    settings.AutoLevelEnabled = true;
    ProcessRunOwner uncached;
    ASSERT_TRUE(uncached.Run(ProcessRunOwner::Preview(settings, file, true)));
    ASSERT_EQ(uncached.pictures.size(), 1u);

    auto cache = std::make_shared<PreviewSourceCache>();
    for (bool use : { true, true, false }) {
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Preview(settings, file, use);
        worker->SourceCache = cache;
        ASSERT_TRUE(owner.Run(worker));
        ASSERT_EQ(owner.pictures.size(), 1u);
        const QImage expected = use ? uncached.pictures[0]->Image() : imported.ImportedPicture->Image();
        EXPECT_EQ(owner.pictures[0]->Image(), expected);
    }
    EXPECT_EQ(cache->Reads(), 1);
}

TEST(ThreadProcessImage, GIFOutputKeepsTheFramesOnlyWhenAsked)
{
    TestSupport::TempDir src;
    ImageFixtures::GifSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.globalPalette = { 0xff0000, 0x0000ff };
    spec.loop = true;
    for (char index : { 0, 1 }) {
        ImageFixtures::GifFrame frame;
        frame.width = 4;
        frame.height = 2;
        frame.pixels = QByteArray(8, index);
        frame.control = true;
        frame.delay = 10;
        spec.frames.push_back(frame);
    }
    ImageFixtures::WriteGif(src.file("anim.gif"), spec);
    const auto frameCount = [](const QString& path) {
        const FoundItemVBK item(path);
        int frames = 0;
        for (int i = 0; item.GIFData && i < item.GIFData->Count(); ++i)
            frames += item.GIFData->Block(i)->Picture ? 1 : 0;
        return frames;
    };

    struct Case
    {
        qint32 kind;
        bool keep;
        QString output;
        int frames;
    };
    const Case cases[] = {
        { 3, true, "anim.gif", 2 }, { 3, false, "anim.gif", 1 },
        { 1, true, "anim.png", 0 }, // only the first frame, as a PNG
    };
    for (const Case& c : cases) {
        TestSupport::TempDir dest;
        TWSettings settings;
        settings.NewFormatKind = c.kind;
        settings.NewFormatGIFGIFAnimations = c.keep;
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(settings, { FolderItem(src.file("anim.gif")) }, dest.path());
        ASSERT_TRUE(owner.Run(worker));
        EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << qPrintable(worker->ErrorMessages.join('\n'));
        ASSERT_EQ(filesIn(dest.path()), QStringList { c.output }) << c.kind << c.keep;
        if (c.kind == 3) {
            EXPECT_EQ(frameCount(dest.file(c.output)), c.frames) << c.keep;
        }
    }
}

TEST(ThreadProcessImage, AFailedMoveLeavesNoTemporaryFileBehind)
{
    TestSupport::TempDir src;
    ImageFixtures::WritePng(src.file("p.png"), ImageFixtures::Pattern(8, 6));
    struct Case
    {
        qint32 kind;
        QString sentence;
    };
    // With the system's reason for the failed rename.
    const QString notMoved = " because the temporary file could not be moved to the destination. (Input/output error)";
    const Case cases[] = {
        { 3, "Failed to save \"p.gif\" as GIF" + notMoved },
        { 7, "Failed to save \"p.bmp\" as QT Type" + notMoved },
        { 1, "Failed to save \"p.png\" as PNG" + notMoved },
    };
    for (const Case& c : cases) {
        TestSupport::TempDir dest;
        // Every rename fails; the files it was asked to move are the run's temporary files.
        QStringList moved;
        const ScopedFolderItemFaults faults([&moved](FolderItemFaults::Step step, const QString& path) {
            if (step != FolderItemFaults::Step::Rename)
                return 0;
            moved.append(path);
            return EIO;
        });
        TWSettings settings;
        settings.NewFormatKind = c.kind;
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(settings, { FolderItem(src.file("p.png")) }, dest.path());
        const bool ended = owner.Run(worker);
        ASSERT_TRUE(ended);
        EXPECT_EQ(worker->ErrorMessages, QStringList { c.sentence }) << qPrintable(worker->ErrorMessages.join(u'\n'));
        EXPECT_TRUE(filesIn(dest.path()).isEmpty());
        EXPECT_FALSE(moved.isEmpty());
        // Removed and let go of: its space has come back.
        const QStringList open = FolderItemTestFiles::openIn(dest.path());
        EXPECT_TRUE(open.isEmpty()) << c.kind << " " << qPrintable(open.join(' '));
    }
}

namespace {

// A run whose adjustment step fails for the sources named in `failing`: with an error of its own, or, with `kill`,
// by the owner's kill of the run while the step is under way.
class FailingStepThread : public ThreadProcessImage
{
public:
    QStringList failing;
    bool kill = false;

protected:
    void AdjustForOutput(const FolderItem& source, PictureRef& picture, bool alphaCapable, bool smoothScaling) override
    {
        if (failing.contains(source.Name())) {
            if (kill) {
                Kill();
                Interruption::Point();
            }
            throw std::runtime_error("width or height exceeds limit");
        }
        ThreadProcessImage::AdjustForOutput(source, picture, alphaCapable, smoothScaling);
    }
};

} // namespace

// A destination folder that goes while the run works gives no temporary file beside the output, and the sentence
// says why.
TEST(ThreadProcessImage, ATemporaryFileThatCannotBeMadeIsToldWithTheSystemsReason)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    QDir().mkpath(dest.file("out"));
    ProcessRunOwner owner;
    owner.onHandOver = [&](ThreadProcessImage&, const HandOver& h) {
        if (h.major.startsWith("Processing image"))
            QDir(dest.file("out")).removeRecursively();
    };
    auto worker = ProcessRunOwner::Batch(TWSettings(), { jpegAt(src, "a.jpg") }, dest.file("out"));
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(worker->ErrorMessages,
        QStringList { "Failed to save \"a.jpg\" as a temporary working file could not be specified. (No such file or "
                      "directory)" })
        << qPrintable(worker->ErrorMessages.join(u'\n'));
    EXPECT_EQ(filesIn(dest.path()), QStringList());
}

TEST(ThreadProcessImage, AnErrorInOneImageEndsThatImageOnly)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    const std::vector<FolderItem> sources { jpegAt(src, "a.jpg"), jpegAt(src, "b.jpg") };
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch<FailingStepThread>(TWSettings(), sources, dest.path());
    worker->failing = QStringList { "a.jpg" };
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(worker->ErrorMessages, QStringList { "Skipped \"a.jpg\" as an unknown error occured." });
    EXPECT_EQ(filesIn(dest.path()), QStringList { "b.jpg" });
    EXPECT_TRUE(worker->Finished());

    // A preview whose step fails hands over no picture, and says so in its own words.
    ProcessRunOwner previewOwner;
    auto preview = ProcessRunOwner::Preview<FailingStepThread>(TWSettings(), sources[0], true);
    preview->failing = QStringList { "a.jpg" };
    ASSERT_TRUE(previewOwner.Run(preview));
    EXPECT_TRUE(previewOwner.pictures.empty());
    EXPECT_FALSE(preview->DestinationImage);
    EXPECT_EQ(preview->ErrorMessages, QStringList { "An unknown error occurred while adjusting the picture." });
}

// The window only draws the preview: the render hands its picture over in the form the screen draws, the colour
// itself (not a copy) when opaque, premultiplied when the picture keeps its transparency.
TEST(ThreadProcessImage, APreviewHandsOverItsPictureReadyForTheScreen)
{
    TestSupport::TempDir src;
    QImage seeThrough(8, 4, QImage::Format_ARGB32);
    seeThrough.fill(qRgba(255, 0, 0, 128));
    seeThrough.setPixel(0, 0, qRgba(0, 0, 255, 255));
    ImageFixtures::WritePng(src.file("see-through.png"), seeThrough);

    for (const FolderItem& source : { FolderItem(src.file("see-through.png")), jpegAt(src, "opaque.jpg") }) {
        ProcessRunOwner owner;
        auto preview = ProcessRunOwner::Preview(TWSettings(), source, false);
        ASSERT_TRUE(owner.Run(preview));
        ASSERT_TRUE(preview->DestinationImage) << source.Name().toStdString();
        const Picture& picture = *preview->DestinationImage;
        const QImage& screen = preview->DestinationScreenImage;
        ASSERT_EQ(picture.HasMask(), source.Name() == "see-through.png");
        if (picture.HasMask()) {
            EXPECT_EQ(screen.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(screen.pixel(1, 0), qPremultiply(qRgba(255, 0, 0, 128)));
            EXPECT_EQ(screen.pixel(0, 0), qRgba(0, 0, 255, 255));
        } else {
            EXPECT_EQ(screen.constBits(), picture.Image().constBits()) << source.Name().toStdString();
        }
    }
}

TEST(ThreadProcessImage, AKillDuringAStepStillEndsTheRun)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    int unhandled = 0;
    const ScopedUnhandledExceptionHandler exceptionPath([&](std::exception_ptr) { ++unhandled; });
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Batch<FailingStepThread>(
        TWSettings(), { jpegAt(src, "a.jpg"), jpegAt(src, "b.jpg") }, dest.path());
    worker->failing = QStringList { "a.jpg" };
    worker->kill = true;
    const bool ended = owner.Run(worker);
    ThreadVBK::JoinAll();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << qPrintable(worker->ErrorMessages.join('\n'));
    EXPECT_TRUE(filesIn(dest.path()).isEmpty());
    EXPECT_FALSE(worker->Finished());
    EXPECT_EQ(unhandled, 0);
}

// Every output is written to a hidden file in its destination folder and renamed into place, whether it is new or
// replaces a taken name: the system's temporary folder is not needed (here it is unusable).
TEST(ThreadProcessImage, OutputsAreWrittenBesideTheirDestination)
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    ImageFixtures::WritePng(src.file("p.png"), ImageFixtures::Pattern(8, 6));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    ImageFixtures::WriteBytes(src.file("not-a-folder"), "x");
    qputenv("TMPDIR", QFile::encodeName(src.file("not-a-folder")));
    for (const qint32 kind : { 1, 2, 3, 4, 7 }) {
        for (const bool taken : { false, true }) {
            QStringList moved;
            const ScopedFolderItemFaults faults([&moved](FolderItemFaults::Step step, const QString& path) {
                // A file with no name is moved through its descriptor: what it stands for is its file.
                if (step == FolderItemFaults::Step::Rename)
                    moved.append(DescriptorPath::Is(path) ? QFile::symLinkTarget(path) : path);
                return 0;
            });
            TWSettings settings;
            settings.NewFormatKind = kind;
            ProcessRunOwner owner;
            owner.answers = { ProcessRunOwner::Answer { 1, false } }; // Replace
            auto worker = ProcessRunOwner::Batch(settings, { FolderItem(src.file("p.png")) }, dest.path());
            const bool ended = owner.Run(worker);
            ASSERT_TRUE(ended);
            EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << kind << qPrintable(worker->ErrorMessages.join('\n'));
            EXPECT_EQ(owner.questions.size(), taken ? 1 : 0) << kind;
            const QStringList files = filesIn(dest.path());
            ASSERT_EQ(files.size(), 1) << kind << qPrintable(files.join(' '));
            EXPECT_GT(QFileInfo(dest.file(files[0])).size(), 0);
            // The one move that put it in place started from a file in the same folder: a hidden one, or one with no
            // name yet.
            ASSERT_EQ(moved.size(), 1) << kind;
            EXPECT_EQ(QFileInfo(moved[0]).absolutePath(), QFileInfo(dest.path()).canonicalFilePath());
            EXPECT_TRUE(QFileInfo(moved[0]).fileName().startsWith(".VBKTemp-")
                || QFileInfo(moved[0]).fileName().startsWith(u'#'))
                << qPrintable(moved[0]);
            // Nothing stays open in the destination once the run has ended, the last output included.
            const QStringList open = FolderItemTestFiles::openIn(dest.path());
            EXPECT_TRUE(open.isEmpty()) << kind << " " << qPrintable(open.join(' '));
        }
        QDir(dest.path()).removeRecursively();
        QDir().mkpath(dest.path());
    }
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

// Each output format the user picks gives a file under that format's extension that ImageMagick reads as that format
// (QuickTime Image, which it does not read, by its first atom).
TEST(ThreadProcessImage, EachOutputFormatIsWrittenUnderItsOwnExtension)
{
    struct Case
    {
        qint32 kind;
        QString name;
        QString readAs; // ImageMagick's reader, for the formats it cannot tell by their contents
        QString identified;
    };
    const Case cases[] = {
        { 1, "p.png", "", "PNG 20 10" },
        { 2, "p.jpg", "", "JPEG 20 10" },
        { 3, "p.gif", "", "GIF 20 10" },
        { 4, "p.tiff", "", "TIFF 20 10" },
        { 5, "p.psd", "", "PSD 20 10" },
        { 6, "p.pict", "PICT", "PICT 20 10" },
        { 7, "p.bmp", "", "BMP3 20 10" },
        { 8, "p.sgi", "", "SGI 20 10" },
        { 9, "p.mac", "MAC", "MAC 576 720" },
        { 10, "p.tga", "TGA", "TGA 20 10" },
        { 11, "p.jp2", "", "JP2 20 10" },
        { 12, "p.qti", "", "" },
    };
    TestSupport::TempDir src;
    ImageFixtures::WritePng(src.file("p.png"), ImageFixtures::Pattern(20, 10));
    const bool identify = !QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty();
    for (const Case& c : cases) {
        TestSupport::TempDir dest;
        TWSettings settings;
        settings.NewFormatKind = c.kind;
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(settings, { FolderItem(src.file("p.png")) }, dest.path());
        ASSERT_TRUE(owner.Run(worker));
        EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << qPrintable(worker->ErrorMessages.join('\n'));
        ASSERT_EQ(filesIn(dest.path()), QStringList { c.name }) << c.kind;
        if (c.kind == 12) {
            EXPECT_EQ(ImageFixtures::ReadBytes(dest.file(c.name)).mid(4, 4), "idsc");
        } else if (identify) {
            QProcess p;
            p.start("identify",
                { "-format", "%m %w %h",
                    (c.readAs.isEmpty() ? QString() : c.readAs + ":") + dest.file(c.name) + "[0]" });
            ASSERT_TRUE(p.waitForFinished(TestSupport::kHangGuardMs));
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), c.identified) << c.kind;
        }
    }
}

// An output wider or taller than JPEG holds fails with the JPEG encoder's sentence; where the header and the
// settings tell the output size the source is not even decoded (a decode of what these files declare would run
// out of budget and end with another sentence).
TEST(ThreadProcessImage, AJPEGOutputTooLargeForJPEGFailsWithTheEncodersSentence)
{
    const QString tooLarge
        = QStringLiteral(" as JEPG due to error code: %1. (Maximum supported image dimension is 65500 "
                         "pixels)")
              .arg(Codecs::JpegTooLargeErrorCode());
    struct Case
    {
        const char* name;
        int width, height;
        std::function<void(TWSettings&)> settings;
        bool written;
    };
    const auto percent = [](int p) {
        return [p](TWSettings& s) {
            s.ScaleWidthEnabled = s.ScaleHeightEnabled = true;
            s.ScaleNewWidth = s.ScaleNewHeight = p;
        };
    };
    const Case cases[] = {
        { "declared.png", 70000, 60000, [](TWSettings&) {}, false },
        { "tall.png", 3, 65501, [](TWSettings&) {}, false },
        { "enlarged.png", 1000, 2, percent(7000), false },
        { "halved.png", 65535, 2, percent(50), true },
        { "cropped.png", 65535, 2,
            [](TWSettings& s) {
                s.CropEnable = true;
                s.CropRight = 99; // percent cut away
            },
            true },
        // A turn leaves the size to the turn itself: the picture is decoded and the encoder refuses it.
        { "turned.png", 65535, 2,
            [](TWSettings& s) {
                s.OrientationRotationAngleEnabled = true;
                s.OrientationRotationAngle = 360;
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir src;
        TestSupport::TempDir dest;
        TWSettings settings;
        settings.NewFormatKind = 2;
        c.settings(settings);
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(
            settings, { declaredPngAt(src, c.name, c.width, c.height), jpegAt(src, "next.jpg") }, dest.path());
        ASSERT_TRUE(owner.Run(worker));
        const QString output = QFileInfo(c.name).completeBaseName() + ".jpg";
        if (c.written) {
            EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << worker->ErrorMessages.join("\n").toStdString();
            EXPECT_EQ(filesIn(dest.path()), (QStringList { output, "next.jpg" }));
        } else {
            EXPECT_EQ(worker->ErrorMessages, QStringList { "Failed to export \"" + output + "\"" + tooLarge })
                << qPrintable(worker->ErrorMessages.join('\n'));
            EXPECT_EQ(filesIn(dest.path()), QStringList { "next.jpg" });
        }
    }
}
