// The intake's walk, filters and thumbnails, run on the test's own thread: the hand-over is answered in place.
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "files/SmartFolderItemVBK.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/PictureVBK.h"
#include "job/FoundItemVBK.h"
#include "job/ListedFiles.h"
#include "job/ThreadAddItem.h"
#include "platform/FolderItemFaults.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ImageFixtures;

namespace {

// Takes every hand-over at once instead of suspending, and runs the walk on the calling thread.
class InlineIntake : public ThreadAddItem
{
public:
    explicit InlineIntake(const QString& start)
    {
        StartItem = FolderItem(start);
        DestinationWidth = 32;
        DestinationHeight = 32;
    }
    void SuspendForReason(int reason) override
    {
        EXPECT_EQ(reason, -1);
        ++HandOvers;
        Taken += FoundItems;
        FoundItems.clear();
    }
    void Walk() { RunBody(); }

    QList<std::shared_ptr<FoundItemVBK>> Taken;
    int HandOvers = 0;
};

using Names = std::vector<std::string>;

struct Walked
{
    std::vector<std::string> names; // paths below the root, in hand-over order
    QList<std::shared_ptr<FoundItemVBK>> items;
    int handOvers = 0;
    std::vector<std::string> notAdded; // files that look like pictures but were left out, below the root
    QList<ThreadAddItem::Unreachable> unreached;
};

Walked walk(const QString& start, const QString& root, int box = 32)
{
    auto intake = std::make_shared<InlineIntake>(start);
    intake->DestinationWidth = intake->DestinationHeight = box;
    intake->Walk();
    Walked w;
    w.items = intake->Taken;
    w.handOvers = intake->HandOvers;
    const QDir base(QFileInfo(root).canonicalFilePath());
    for (const auto& item : w.items)
        w.names.push_back(item->Item ? base.relativeFilePath(item->Item->GetFile().NativePath()).toStdString() : "?");
    for (const QString& path : std::as_const(intake->NotAddedPictures))
        w.notAdded.push_back(base.relativeFilePath(path).toStdString());
    w.unreached = intake->Unreached;
    return w;
}

void png(const QString& path, int w = 8, int h = 8)
{
    QDir().mkpath(QFileInfo(path).path());
    WritePng(path, Pattern(w, h));
}

void link(const QString& target, const QString& path)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
}

} // namespace

// Files of a folder come first, then those one level down, each folder in listing order, then two levels down.
TEST(ThreadAddItem, WalksBreadthFirstAndHandsOverThumbnailsOnly)
{
    TestSupport::TempDir dir;
    png(dir.file("b.png"));
    WriteJpeg(dir.file("a.jpg"), Pattern(40, 30));
    GifSpec gif;
    gif.width = gif.height = 4;
    gif.globalPalette = { 0x000000, 0xFFFFFF };
    GifFrame frame;
    frame.width = frame.height = 4;
    frame.pixels = QByteArray(16, 1);
    gif.frames = { frame, frame };
    WriteGif(dir.file("c.gif"), gif);
    png(dir.file("sub1/c.png"));
    png(dir.file("sub1/deep/e.png"));
    png(dir.file("sub2/d.png"));
    const Walked w = walk(dir.path(), dir.path());
    EXPECT_EQ(w.names, Names({ "a.jpg", "b.png", "c.gif", "sub1/c.png", "sub2/d.png", "sub1/deep/e.png" }));
    EXPECT_GE(w.handOvers, 1);
    for (const auto& item : w.items) {
        EXPECT_EQ(item->ImportedPicture, nullptr);
        EXPECT_EQ(item->GIFData, nullptr); // the run reads the file again for its animation
        ASSERT_TRUE(item->Preview);
        const PictureVBKRef pair = item->Preview->Make();
        ASSERT_TRUE(pair && pair->Pic2x && pair->Pic);
        EXPECT_EQ(pair->Pic2x->Width(), 64);
        EXPECT_EQ(pair->Pic2x->Height(), 64);
        EXPECT_EQ(pair->Pic->Width(), 32);
    }
    EXPECT_EQ(w.items[0]->Width, 40); // the source's size, not the thumbnail's
    EXPECT_EQ(w.items[0]->Height, 30);
}

// What must not be read, or cannot be added, is left out. Of that, what looks like a picture by its name (or by its
// content, as the JPEG without extension) is recorded to be told; text, devices and the kernel's files are not. Nothing
// on the kernel's file systems is read: its files there read on without end (pagemap), or block.
TEST(ThreadAddItem, LeavesOutWhatItMustNotRead)
{
    TestSupport::TempDir dir;
    png(dir.file("good.png"));
    png(dir.file(".hidden.png"));
    png(dir.file(".hidden-folder/inside.png"));
    WriteBytes(dir.file("readme.txt"), "not a picture\n");
    WriteBytes(dir.file("empty.png"), {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("fifo.png")).constData(), 0600), 0);
    link("/dev/zero", dir.file("zero.jpg"));
    link("/dev/null", dir.file("null.png"));
    link(dir.file("nowhere.png"), dir.file("dangling.png"));
    // Sizes are checked before any import: the padding after the PNG's end is never read (sparse files).
    for (const char* name : { "exact-limit.png", "over-limit.png" }) {
        png(dir.file(name));
        QFile f(dir.file(name));
        ASSERT_TRUE(f.resize(ThreadAddItem::kMaxFileBytes + (QByteArray(name).startsWith("over") ? 1 : 0)));
    }
    WriteBytes(dir.file("photo"), QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, '\0'));
    link("/proc/self/pagemap", dir.file("pagemap"));
    link("/proc/self", dir.file("proc"));
    const Walked w = walk(dir.path(), dir.path());
    EXPECT_EQ(w.names, Names({ "exact-limit.png", "good.png" }));
    EXPECT_EQ(w.notAdded, Names({ "empty.png", "fifo.png", "over-limit.png", "photo" }));
}

// Cycles, two ways to one target and broken links: the walk ends and each file comes once.
TEST(ThreadAddItem, FollowsLinksAndTakesEachTargetOnce)
{
    TestSupport::TempDir dir;
    png(dir.file("root/a.png"));
    png(dir.file("root/sub/b.png"));
    link(".", dir.file("root/self"));
    link("..", dir.file("root/sub/parent"));
    link("a.png", dir.file("root/a-again.png"));
    link("sub/b.png", dir.file("root/sub/b-link1.png"));
    link("b.png", dir.file("root/sub/b-link2.png"));
    link("loop2", dir.file("root/loop1"));
    link("loop1", dir.file("root/loop2"));
    png(dir.file("elsewhere/c.png"));
    link(dir.file("elsewhere"), dir.file("root/outside"));
    const Walked w = walk(dir.file("root"), dir.path());
    // "outside" lists before "sub", so its target is walked first.
    EXPECT_EQ(w.names, Names({ "root/a.png", "elsewhere/c.png", "root/sub/b.png" }));
}

// What the owner's list holds is not read again, by its canonical path: directly, through a link, or in a linked
// folder; it is counted instead, once however many ways lead to it. A file differing only in case and a file no
// longer listed are read as ever, and every item carries the path it is listed under.
TEST(ThreadAddItem, LeavesOutAndCountsWhatTheListHolds)
{
    TestSupport::TempDir dir;
    for (const char* name : { "root/a.png", "root/b.png", "root/A.PNG", "root/sub/c.png", "root/gone.png" })
        png(dir.file(QString::fromLatin1(name)));
    {
        QFile text(dir.file("root/notes.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a picture") > 0);
    }
    link("a.png", dir.file("root/a-link.png"));
    link("sub", dir.file("root/sub-link"));
    const auto listed = std::make_shared<ListedFiles>();
    const QString root = QFileInfo(dir.file("root")).canonicalFilePath();
    for (const char* name : { "a.png", "sub/c.png", "gone.png" })
        ASSERT_TRUE(listed->Add(root + u'/' + QLatin1String(name)));
    EXPECT_FALSE(listed->Add(root + QStringLiteral("/a.png")));
    listed->Remove({ root + QStringLiteral("/gone.png") });

    auto intake = std::make_shared<InlineIntake>(dir.file("root"));
    intake->Listed = listed;
    intake->Walk();
    QStringList made;
    for (const auto& item : std::as_const(intake->Taken))
        made << QFileInfo(item->IntakePath).fileName();
    made.sort();
    EXPECT_EQ(made, (QStringList { "A.PNG", "b.png", "gone.png" }));
    EXPECT_EQ(intake->AlreadyListed.size(), 2); // a.png (and its link), sub/c.png (in sub and sub-link)
    for (const auto& item : std::as_const(intake->Taken))
        EXPECT_EQ(item->IntakePath, item->Item->GetFile().NativePath());

    auto single = std::make_shared<InlineIntake>(dir.file("root/a-link.png"));
    single->Listed = listed;
    single->Walk();
    EXPECT_TRUE(single->Taken.isEmpty());
    EXPECT_EQ(single->AlreadyListed, QStringList { root + QStringLiteral("/a.png") });
}

// Linux names are case-sensitive: two names that differ only in case are two files.
TEST(ThreadAddItem, NamesDifferingInCaseAreTwoFiles)
{
    TestSupport::TempDir dir;
    png(dir.file("IMG.png"));
    png(dir.file("img.png"));
    EXPECT_EQ(walk(dir.path(), dir.path()).names, Names({ "IMG.png", "img.png" }));
}

TEST(ThreadAddItem, SkipsUnreadableFoldersAndGoesOn)
{
    TestSupport::TempDir dir;
    png(dir.file("ok.png"));
    png(dir.file("locked/x.png"));
    png(dir.file("open/y.png"));
    const QString locked = dir.file("locked");
    const ScopedFolderItemFaults faults([locked](FolderItemFaults::Step step, const QString& path) {
        return step == FolderItemFaults::Step::Read && path == locked ? EACCES : 0;
    });
    const Walked inside = walk(dir.path(), dir.path());
    const Walked dropped = walk(locked, dir.path());
    EXPECT_EQ(inside.names, Names({ "ok.png", "open/y.png" }));
    EXPECT_TRUE(dropped.names.empty());
    EXPECT_EQ(dropped.handOvers, 1);
    const QList<ThreadAddItem::Unreachable> told { { locked, QStringLiteral("Permission denied") } };
    EXPECT_EQ(inside.unreached, told) << "the folder is left out without a word";
    EXPECT_EQ(dropped.unreached, told);
}

// Files given one by one are one walk, in the order given; a file given twice comes once. A path that names nothing
// (a mistyped name, a link to nothing) is recorded with the system's reason; a name that is not UTF-8 is recorded as
// such, not as a missing file.
TEST(ThreadAddItem, FilesGivenTogetherAreOneWalkAndMissingOnesAreRecorded)
{
    TestSupport::TempDir dir;
    for (const char* name : { "a.png", "b.png", "c.png" })
        png(dir.file(QString::fromLatin1(name)));
    link(dir.file("nowhere.png"), dir.file("dangling.png"));
    const auto intake = std::make_shared<InlineIntake>(dir.file("c.png"));
    for (const char* name : { "a.png", "no/such.png", "b.png", "c.png", "dangling.png", "caf\uFFFD.png" })
        intake->GivenWith << FolderItem(dir.file(QString::fromUtf8(name)));
    intake->Walk();
    QStringList made;
    for (const auto& item : std::as_const(intake->Taken))
        made << QFileInfo(item->IntakePath).fileName();
    EXPECT_EQ(made, (QStringList { "c.png", "a.png", "b.png" }));
    const QString gone = QStringLiteral("No such file or directory");
    EXPECT_EQ(intake->Unreached,
        (QList<ThreadAddItem::Unreachable> { { dir.file("no/such.png"), gone }, { dir.file("dangling.png"), gone } }));
    EXPECT_EQ(intake->UnreadableNames, QStringList { dir.file("caf\uFFFD.png") });
}

// Nothing to add still ends with the one forced hand-over.
TEST(ThreadAddItem, DroppedItemsThatGiveNothingStillHandOverOnce)
{
    TestSupport::TempDir dir;
    png(dir.file(".dot.png"));
    for (const QString& start : { dir.file(".dot.png"), dir.file("missing.png"), QString() }) {
        const Walked w = walk(start, dir.path());
        EXPECT_TRUE(w.items.isEmpty()) << start.toStdString();
        EXPECT_EQ(w.handOvers, 1) << start.toStdString();
    }
    png(dir.file("single.png"));
    EXPECT_EQ(walk(dir.file("single.png"), dir.path()).names, Names({ "single.png" }));
}

// A 10 x 5 image is enlarged to the box's width and centred on its height.
TEST(ThreadAddItem, SmallImagesAreEnlargedAndCentredInTheBox)
{
    TestSupport::TempDir dir;
    QImage red(10, 5, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    PngOptions rgb;
    rgb.colorType = 2;
    WritePng(dir.file("small.png"), red, rgb);
    const Walked w = walk(dir.file("small.png"), dir.path());
    ASSERT_EQ(w.items.size(), 1);
    const PictureRef thumb = w.items[0]->Preview->Make()->Pic2x;
    ASSERT_EQ(thumb->Width(), 64);
    ASSERT_EQ(thumb->Height(), 64);
    EXPECT_EQ(thumb->Image().pixel(32, 32), qRgb(255, 0, 0));
    EXPECT_EQ(thumb->Image().pixel(0, 20), qRgb(255, 0, 0));
    EXPECT_NE(thumb->Image().pixel(32, 4), qRgb(255, 0, 0)); // padding above
    EXPECT_NE(thumb->Image().pixel(32, 60), qRgb(255, 0, 0)); // and below
}

// The intake decodes JPEGs at a reduced scale; every recorded field equals a full import's and the thumbnail
// matches one made from the full picture.
TEST(ThreadAddItem, ReducedDecodesRecordWhatAFullImportRecords)
{
    TestSupport::TempDir dir;
    struct Case
    {
        const char* name;
        int width;
        int height;
        std::function<void(const QString&, const QImage&)> write;
    };
    const auto jpeg
        = [](const JpegOptions& o) { return [o](const QString& p, const QImage& i) { WriteJpeg(p, i, o); }; };
    const auto png = [](const PngOptions& o) { return [o](const QString& p, const QImage& i) { WritePng(p, i, o); }; };
    const auto tiff
        = [](const TiffOptions& o) { return [o](const QString& p, const QImage& i) { WriteTiff(p, i, o); }; };
    // Quadrants in palette entries 1 to 4, the right half's lower quarter transparent (entry 0).
    const auto gifWithTransparency = [](const QString& p, const QImage& i) {
        GifSpec spec;
        spec.width = i.width();
        spec.height = i.height();
        spec.globalPalette = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
        GifFrame frame;
        frame.width = spec.width;
        frame.height = spec.height;
        frame.control = true;
        frame.transparent = 0;
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                const bool right = x >= spec.width / 2, bottom = y >= spec.height / 2;
                frame.pixels.append(
                    char(right && y >= spec.height * 3 / 4 ? 0 : 1 + (bottom ? (right ? 3 : 2) : (right ? 1 : 0))));
            }
        spec.frames = { frame };
        WriteGif(p, spec);
    };
    TiffOptions rgbaTiff, greyTiff;
    rgbaTiff.alpha = true;
    greyTiff.grayscale = true;
    PngOptions rgba, palette, grey16, interlaced;
    palette.colorType = 3;
    palette.transparentIndex0 = true;
    grey16.colorType = 0;
    grey16.bitDepth = 16;
    interlaced.colorType = 2;
    interlaced.interlace = true;
    JpegOptions markers;
    markers.exif = QByteArray("Exif\0\0MM\0*\0\0\0\x08\0\0", 16);
    markers.xmp = QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 33);
    markers.icc = QByteArray(70000, '\x11'); // over two APP2 chunks
    markers.unit = 2;
    markers.xDensity = 118;
    markers.yDensity = 59;
    JpegOptions progressive, grey, cmyk, noJfif;
    progressive.progressive = true;
    grey.grayscale = true;
    cmyk.cmyk = true;
    noJfif.jfif = false;
    const Case cases[] = {
        { "markers.jpg", 1600, 1200, jpeg(markers) },
        { "progressive.jpg", 1001, 777, jpeg(progressive) },
        { "grey.jpg", 900, 1500, jpeg(grey) },
        { "cmyk.jpg", 800, 800, jpeg(cmyk) },
        { "no-jfif.jpg", 640, 480, jpeg(noJfif) },
        // PNGs are reduced row by row (an interlaced one is read whole).
        { "rgba.png", 1603, 1001, png(rgba) },
        { "palette.png", 700, 900, png(palette) },
        { "grey16.png", 1000, 999, png(grey16) },
        { "interlaced.png", 600, 400, png(interlaced) },
        // TIFFs are reduced a band of strips at a time.
        { "rgba.tif", 1203, 901, tiff(rgbaTiff) },
        { "grey.tif", 900, 700, tiff(greyTiff) },
        // A GIF's first frame is reduced from its palette indexes a row at a time.
        { "transparent.gif", 1000, 640, gifWithTransparency },
    };
    for (const Case& c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        c.write(path, Pattern(c.width, c.height, true));
        const FoundItemVBK full(path);
        const Walked w = walk(path, dir.path());
        ASSERT_EQ(w.items.size(), 1) << c.name;
        const FoundItemVBK& got = *w.items[0];
        EXPECT_EQ(got.Width, full.Width) << c.name;
        EXPECT_EQ(got.Height, full.Height) << c.name;
        EXPECT_EQ(got.HorizontalResolution, full.HorizontalResolution) << c.name;
        EXPECT_EQ(got.VerticalResolution, full.VerticalResolution) << c.name;
        EXPECT_EQ(got.ResolutionUnit, full.ResolutionUnit) << c.name;
        // The metadata blocks a reduced import records are a full import's; the listed item lets them go (a run
        // takes them from its own import of the file).
        FoundItemVBK::ImportOptions intake;
        intake.ReducedFor = QSize(64, 64);
        intake.FirstFrameOnly = true;
        const FoundItemVBK reduced(path, intake);
        EXPECT_EQ(reduced.JPEGProfileData, full.JPEGProfileData) << c.name;
        EXPECT_EQ(reduced.JPEGXMPData, full.JPEGXMPData) << c.name;
        EXPECT_EQ(reduced.JPEGEXIFData, full.JPEGEXIFData) << c.name;
        EXPECT_EQ(reduced.PNGICCProfile, full.PNGICCProfile) << c.name;
        EXPECT_EQ(reduced.TIFFColorProfile, full.TIFFColorProfile) << c.name;
        EXPECT_EQ(got.HeldBytes(), 0) << c.name;
        EXPECT_EQ(got.SourceType, full.SourceType) << c.name;
        EXPECT_EQ(got.FailedToLoad, full.FailedToLoad) << c.name;
        EXPECT_EQ(got.PNGInterlacing, full.PNGInterlacing) << c.name;
        EXPECT_EQ(got.PNGColorType, full.PNGColorType) << c.name;
        EXPECT_EQ(got.PNGBitDepth, full.PNGBitDepth) << c.name;
        EXPECT_EQ(got.TIFFSamplesPerPixel, full.TIFFSamplesPerPixel) << c.name;

        // The quadrants' centres agree with a thumbnail of the full picture.
        const PictureRef expected = ExtensionGraphics::ScaleVBK(full.ImportedPicture, 64, 64, true, true, true, true);
        const PictureRef thumbnail = got.Preview->Make()->Pic2x;
        const QImage& a = thumbnail->Image();
        const QImage& b = expected->Image();
        for (const QPoint& p :
            { QPoint(32 - 12, 32 - 8), QPoint(32 + 12, 32 - 8), QPoint(32 - 12, 32 + 8), QPoint(32 + 12, 32 + 8) }) {
            const QRgb x = a.pixel(p);
            const QRgb y = b.pixel(p);
            const int diff
                = qMax(qAbs(qRed(x) - qRed(y)), qMax(qAbs(qGreen(x) - qGreen(y)), qAbs(qBlue(x) - qBlue(y))));
            EXPECT_LE(diff, 6) << c.name << " at " << p.x() << "," << p.y();
            EXPECT_NEAR(qAlpha(thumbnail->ToARGB().pixel(p)), qAlpha(expected->ToARGB().pixel(p)), 6) << c.name;
        }
    }
}

// Bad files among good ones: the walk goes on; a damaged JPEG keeps the rows that decoded.
TEST(ThreadAddItem, BadFilesInADroppedFolderCostOnlyThemselves)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("cut.jpg"), Pattern(512, 512));
    const QByteArray whole = ReadBytes(dir.file("cut.jpg"));
    WriteBytes(dir.file("cut.jpg"), whole.left(whole.indexOf(QByteArray("\xFF\xDA", 2)) + 400));
    WritePng(dir.file("bomb.png"), Pattern(16, 16));
    QByteArray bomb = ReadBytes(dir.file("bomb.png"));
    bomb.replace(16, 8, Be32(60000) + Be32(60000));
    bomb.replace(29, 4, Be32(Crc32(bomb.mid(12, 17)))); // only the size is wrong
    WriteBytes(dir.file("bomb.png"), bomb);
    WriteBytes(dir.file("garbage.tif"), QByteArray("II*\0", 4) + QByteArray(3000, '\xEE'));
    png(dir.file("z-good.png"));
    const Walked w = walk(dir.path(), dir.path());
    ASSERT_EQ(w.names, Names({ "cut.jpg", "z-good.png" }));
    const PictureRef thumbnail = w.items[0]->Preview->Make()->Pic2x;
    const QImage& thumb = thumbnail->Image();
    EXPECT_GT(qRed(thumb.pixel(8, 4)), 200); // the red quadrant decoded
    EXPECT_NEAR(qRed(thumb.pixel(8, 60)), 128, 10); // grey where the data ran out
}

// A file whose name is not UTF-8 cannot be opened under the name the listing gives: it is reported, not lost
// without a word, and the rest of the folder is added. The same file given as the start item (from a drop, a panel
// or the command line, where its name arrives with a replacement character) is reported too.
TEST(ThreadAddItem, NamesThatAreNotUtf8AreReported)
{
    TestSupport::TempDir dir;
    png(dir.file("good.png"));
    const QByteArray bad = QFile::encodeName(dir.path()) + "/caf\xE9.png"; // Latin-1, not UTF-8
    QFile::copy(dir.file("good.png"), dir.file("scratch.png"));
    ASSERT_EQ(::rename(QFile::encodeName(dir.file("scratch.png")).constData(), bad.constData()), 0);
    QStringList logged;
    const ScopedSystemLog logSink([&logged](const QString& m) { logged << m; });
    auto walk = std::make_shared<InlineIntake>(dir.path());
    walk->Walk();
    auto single = std::make_shared<InlineIntake>(QFile::decodeName(bad));
    single->Walk();
    auto missing = std::make_shared<InlineIntake>(dir.file("gone.png"));
    missing->Walk();
    EXPECT_EQ(walk->Taken.size(), 1);
    EXPECT_EQ(walk->UnreadableNames, QStringList { dir.file("caf\uFFFD.png") });
    EXPECT_TRUE(single->Taken.isEmpty());
    EXPECT_EQ(single->UnreadableNames, QStringList { dir.file("caf\uFFFD.png") });
    EXPECT_TRUE(missing->UnreadableNames.isEmpty()) << "a file that is only gone is not a name to report";
    EXPECT_EQ(missing->Unreached,
        (QList<ThreadAddItem::Unreachable> { { dir.file("gone.png"), QStringLiteral("No such file or directory") } }));
    ASSERT_EQ(logged.size(), 3);
    EXPECT_TRUE(logged.first().contains(QStringLiteral("not valid UTF-8")));
}

// An exception while making one item (here a thumbnail box over the pixel budget) drops that file only.
TEST(ThreadAddItem, AnExceptionDropsOnlyThatFile)
{
    TestSupport::TempDir dir;
    png(dir.file("a.png"));
    png(dir.file("b.png"));
    QStringList logged;
    const ScopedSystemLog logSink([&logged](const QString& m) { logged << m; });
    const Walked w = walk(dir.path(), dir.path(), 40000);
    EXPECT_TRUE(w.items.isEmpty());
    EXPECT_EQ(w.handOvers, 1);
    // Files are imported on several threads, so the two lines may come in either order.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged.filter("a.png").size(), 1);
    EXPECT_EQ(logged.filter("b.png").size(), 1);
}
