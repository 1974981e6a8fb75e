/*
 * Writes small pictures to a temporary folder, imports them by constructing a FoundItemVBK from
 * the path, and compares the item's public fields with what was written. The fixture writers make
 * JPEG, PNG, TIFF, GIF and DNG files with chosen options, while writeWithMagick makes the kinds
 * that have no writer there. A file must be written before its item is constructed, because the
 * constructor does the import and leaves the outcome in FailedToLoad. Items made with a size in
 * their ImportOptions hold a reduced picture, and these are held against the full import's fields
 * or against the upright size.
 */
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "job/FoundItemVBK.h"
#include "platform/MagickSetup.h"

#include <QFile>

#include <Magick++.h>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace ImageFixtures;

namespace {

// Writes an 8 x 6 picture of plain red, or of red at half opacity when alpha is set. The format is
// passed apart from the path, so that a name such as old.tpic can hold TGA data. Magick++ reports
// a failed write by throwing, which ends the calling test as a failure.
void writeWithMagick(const QString& path, const char* format, bool alpha = false)
{
    // Repeated at each call, so no test depends on another one having set ImageMagick up first.
    MagickSetup::Initialize();
    Magick::Image image(Magick::Geometry(8, 6), Magick::Color(alpha ? "rgba(255,0,0,0.5)" : "red"));
    image.magick(format);
    image.write(QFile::encodeName(path).toStdString());
}

} // namespace

// The extension alone picks the importer (no letter case), and a generic file gets its format code from it.
TEST(FoundItemVBK, PicksTheImporterAndSourceTypeByExtension)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("IMG.jpe"), Pattern(8, 8));
    WriteJpeg(dir.file("PHOTO.JPG"), Pattern(8, 8));
    WritePng(dir.file("pic.png"), Pattern(8, 8));
    WriteTiff(dir.file("pic.tiff"), Pattern(8, 8));
    GifSpec gif;
    gif.width = gif.height = 2;
    gif.globalPalette = { 0xFF0000, 0x00FF00 };
    // Four zero bytes are the 2 x 2 pixels, all pointing at the first palette colour.
    gif.frames = { GifFrame { 0, 0, 2, 2, false, {}, QByteArray(4, '\0') } };
    WriteGif(dir.file("anim.giff"), gif);
    writeWithMagick(dir.file("picture.bmp"), "BMP");
    writeWithMagick(dir.file("scan.j2k"), "J2K");
    writeWithMagick(dir.file("old.tpic"), "TGA");
    writeWithMagick(dir.file("layers.psd"), "PSD");
    WritePng(dir.file("README"), Pattern(8, 8)); // no extension: generic, found by its signature

    // What one file name must lead to. The source type and unit follow from the importer that took
    // the file, the text from the extension as it is spelled.
    struct Case
    {
        const char* name;
        qint32 sourceType;
        qint32 unit;
        const char* typeText;
    };
    // IMG.jpe and PHOTO.JPG share source type 2 but not the text: a listed extension gets a proper
    // name whatever its case, and another one is quoted as written with " image" after it. README
    // has no extension, so it gets -1 and "Unknown Image" although its content is a readable PNG.
    const Case cases[] = {
        { "IMG.jpe", 2, 1, ".jpe image" },
        { "PHOTO.JPG", 2, 1, "JPEG Image" },
        { "pic.png", 1, 0, "PNG Image" },
        { "pic.tiff", 4, 0, "TIFF Image" },
        { "anim.giff", 3, 0, ".giff image" },
        { "picture.bmp", 7, 1, "Bitmap Image" },
        { "scan.j2k", 11, 1, ".j2k image" },
        { "old.tpic", 10, 1, ".tpic image" },
        { "layers.psd", 5, 1, "Photoshop Image" },
        { "README", -1, 1, "Unknown Image" },
    };
    for (const Case& c : cases) {
        const FoundItemVBK item(dir.file(QString::fromLatin1(c.name)));
        EXPECT_FALSE(item.FailedToLoad) << c.name;
        EXPECT_EQ(item.SourceType, c.sourceType) << c.name;
        EXPECT_EQ(item.ResolutionUnit, c.unit) << c.name;
        EXPECT_EQ(item.GetEnglishImageType(), QString::fromLatin1(c.typeText)) << c.name;
        // The next check dereferences the picture, so a missing one has to end the test here.
        ASSERT_TRUE(item.ImportedPicture) << c.name;
        // Holds for full imports like these; a reduced import keeps the full size in Width while
        // its picture is smaller.
        EXPECT_EQ(item.Width, item.ImportedPicture->Width()) << c.name;
        EXPECT_EQ(item.Preview, nullptr) << c.name;
    }
}

// The extension is passed with its dot. Known ones match without regard to case, others are quoted
// back, and just the empty string counts as unknown: a lone dot still gives ". image".
TEST(FoundItemVBK, FileExtensionToEnglishTypeTable)
{
    const std::pair<const char*, const char*> cases[] = {
        { ".jpg", "JPEG Image" },
        { ".JPEG", "JPEG Image" },
        { ".png", "PNG Image" },
        { ".tif", "TIFF Image" },
        { ".bmp", "Bitmap Image" },
        { ".gif", "GIF Image" },
        { ".psd", "Photoshop Image" },
        { ".raw", "RAW Image" },
        { ".tga", "Targa Image" },
        { ".pict", "Mac Picture" },
        { ".heic", ".heic image" },
        { ".dib", ".dib image" },
        { ".", ". image" },
        { "", "Unknown Image" },
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(FoundItemVBK::FileExtensionToEnglishType(QString::fromLatin1(extension)), QString::fromLatin1(type))
            << extension;
}

// Units 0 and 1 both read as dpi and 2 as dpcm, while a value outside these gives an empty text
// instead of a number without a unit.
TEST(FoundItemVBK, ResolutionTextByUnit)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("a.jpg"), Pattern(4, 4));
    FoundItemVBK item(dir.file("a.jpg"));
    // The field is a floating-point number, yet a whole value is expected without decimals: 72.0
    // becomes "72 dpi".
    item.HorizontalResolution = 72;
    const std::pair<int, const char*> cases[] = { { 0, "72 dpi" }, { 1, "72 dpi" }, { 2, "72 dpcm" }, { 3, "" } };
    for (const auto& [unit, text] : cases) {
        item.ResolutionUnit = unit;
        EXPECT_EQ(item.GetEnglishResolution(), QString::fromLatin1(text)) << unit;
    }
}

// The type text depends on the file still being there when it is asked for, not just on what the
// import recorded. The answer, "Unknown Image Type", differs from the "Unknown Image" that a file
// without an extension gets.
TEST(FoundItemVBK, ADeletedFileShowsUnknownImageType)
{
    TestSupport::TempDir dir;
    WriteJpeg(dir.file("gone.jpg"), Pattern(4, 4));
    const FoundItemVBK item(dir.file("gone.jpg"));
    ASSERT_FALSE(item.FailedToLoad);
    QFile::remove(dir.file("gone.jpg"));
    EXPECT_EQ(item.GetEnglishImageType(), "Unknown Image Type");
}

TEST(FoundItemVBK, JpegImporterFillsDensityAndMarkers)
{
    TestSupport::TempDir dir;
    JpegOptions o;
    // The two densities differ so that an exchange of the axes would show.
    o.xDensity = 300;
    o.yDensity = 200;
    o.unit = 1;
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. The block stops before any directory, so there is no orientation to rewrite and it must
    // come back unchanged, its "Exif" prefix included.
    o.exif = QByteArray("Exif\0\0II*\0", 10);
    // These bytes are no real colour profile; the importer has to hand them over as they are,
    // without needing to understand them.
    o.icc = QByteArray(500, 'c');
    WriteJpeg(dir.file("p.jpg"), Pattern(40, 20), o);
    const FoundItemVBK item(dir.file("p.jpg"));
    EXPECT_EQ(item.Width, 40);
    EXPECT_EQ(item.Height, 20);
    EXPECT_EQ(item.HorizontalResolution, 300.0);
    EXPECT_EQ(item.VerticalResolution, 200.0);
    EXPECT_EQ(item.JPEGEXIFData, o.exif);
    EXPECT_EQ(item.JPEGProfileData, o.icc);
    EXPECT_TRUE(item.JPEGXMPData.isEmpty());
    EXPECT_EQ(item.PNGInterlacing, 0); // fields of other importers stay empty
    EXPECT_EQ(item.GIFData, nullptr);
}

// The intake may decode at a reduced scale: only the picture is smaller, every recorded field is the full import's.
TEST(FoundItemVBK, ReducedImportRecordsTheSameFieldsAsAFullOne)
{
    TestSupport::TempDir dir;
    // A progressive JPEG's thumbnail comes from its DC scans alone; an EXIF orientation still turns it upright.
    for (bool progressive : { false, true }) {
        JpegOptions o;
        o.progressive = progressive;
        // 33 bytes: 28 of namespace, the zero that ends it and 4 of packet. The zero in the middle
        // is why the length is passed.
        o.xmp = QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 33);
        // One IFD entry: Orientation (0x0112), SHORT, 6 (turn right).
        o.exif = QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
        WriteJpeg(dir.file("big.jpg"), Pattern(1600, 1000), o);
        const FoundItemVBK full(dir.file("big.jpg"));
        const FoundItemVBK reduced(dir.file("big.jpg"), FoundItemVBK::ImportOptions { QSize(64, 64) });
        // The stored 1600 x 1000 is 1000 x 1600 upright, which fits 64 x 64 as 40 x 64. An eighth,
        // 125 x 200, still covers twice that; a sixteenth, about 62 x 100, would not.
        EXPECT_EQ(reduced.ImportedPicture->Image().size(), QSize(125, 200)) << progressive;
        // Width and Height describe the file, not the pixels held, so code that needs the size of
        // a reduced picture must ask the picture itself.
        EXPECT_EQ(QSize(reduced.Width, reduced.Height), QSize(1000, 1600)) << progressive;
        EXPECT_EQ(QSize(full.Width, full.Height), QSize(1000, 1600)) << progressive;
        EXPECT_EQ(reduced.HorizontalResolution, full.HorizontalResolution);
        EXPECT_EQ(reduced.ResolutionUnit, full.ResolutionUnit);
        EXPECT_EQ(reduced.JPEGXMPData, full.JPEGXMPData);
        EXPECT_EQ(reduced.JPEGEXIFData, full.JPEGEXIFData);
        EXPECT_EQ(reduced.SourceType, full.SourceType);
    }

    // The pattern has alpha here, to check that the mask survives the reduction along with the
    // colours.
    WritePng(dir.file("big.png"), Pattern(1600, 1000, true));
    const FoundItemVBK fullPng(dir.file("big.png"));
    const FoundItemVBK reducedPng(dir.file("big.png"), FoundItemVBK::ImportOptions { QSize(64, 64) });
    EXPECT_EQ(reducedPng.ImportedPicture->Width(), 200); // 1/8 still holds twice the 64 x 40 it is fitted to
    EXPECT_EQ(reducedPng.ImportedPicture->Height(), 125);
    EXPECT_TRUE(reducedPng.ImportedPicture->HasMask());
    EXPECT_EQ(QSize(reducedPng.Width, reducedPng.Height), QSize(fullPng.Width, fullPng.Height));

    TiffOptions t;
    t.orientation = 6; // turned after the reduction: the recorded size is the upright one
    WriteTiff(dir.file("big.tif"), Pattern(1600, 1000), t);
    const FoundItemVBK fullTiff(dir.file("big.tif"));
    const FoundItemVBK reducedTiff(dir.file("big.tif"), FoundItemVBK::ImportOptions { QSize(64, 64) });
    EXPECT_EQ(reducedTiff.ImportedPicture->Width(), 125);
    EXPECT_EQ(reducedTiff.ImportedPicture->Height(), 200);
    EXPECT_EQ(QSize(reducedTiff.Width, reducedTiff.Height), QSize(1000, 1600));
    EXPECT_EQ(QSize(fullTiff.Width, fullTiff.Height), QSize(1000, 1600));
}

TEST(FoundItemVBK, PngTiffAndGifImportersFillTheirFields)
{
    TestSupport::TempDir dir;
    PngOptions png;
    png.interlace = true;
    WritePng(dir.file("i.png"), Pattern(10, 10, true), png);
    const FoundItemVBK p(dir.file("i.png"));
    // Interlace type 1 is Adam7, which has seven passes, hence 7 in PNGInterlacing. Colour type 6
    // is truecolour with alpha, which is why the picture must also have a mask.
    EXPECT_EQ(p.PNGInterlaceType, 1);
    EXPECT_EQ(p.PNGInterlacing, 7);
    EXPECT_EQ(p.PNGColorType, 6);
    EXPECT_FALSE(p.PNGHasColorProfile);
    EXPECT_TRUE(p.ImportedPicture->HasMask());
    EXPECT_EQ(p.HorizontalResolution, 72.0);

    // TIFF units: 2 (inch) gives 1, 3 (centimetre) gives 2, 1 (none) and no tag give 0.
    const std::pair<int, int> units[]
        = { { RESUNIT_INCH, 1 }, { RESUNIT_CENTIMETER, 2 }, { RESUNIT_NONE, 0 }, { 0, 0 } };
    for (const auto& [tag, unit] : units) {
        TiffOptions t;
        t.resolutionUnit = tag;
        t.xResolution = 300;
        t.yResolution = 150;
        // Stored upside down, so the import turns the picture by 180 degrees and reports
        // orientation 1. A half turn keeps the sides in place, so 300 stays horizontal and 150
        // vertical.
        t.orientation = ORIENTATION_BOTRIGHT;
        t.texts = { { TIFFTAG_SOFTWARE, "tool" } };
        // The tag in the name gives each case a file of its own.
        const QString path = dir.file(QStringLiteral("u%1.tif").arg(tag));
        WriteTiff(path, Pattern(6, 6), t);
        const FoundItemVBK item(path);
        EXPECT_EQ(item.ResolutionUnit, unit) << tag;
        EXPECT_EQ(item.HorizontalResolution, 300.0);
        EXPECT_EQ(item.VerticalResolution, 150.0);
        EXPECT_EQ(item.TIFFOrientation, 1) << "held upright";
        EXPECT_EQ(item.TIFFSoftware, "tool");
        EXPECT_EQ(item.TIFFSamplesPerPixel, 3);
    }

    GifSpec gif;
    gif.width = gif.height = 3;
    gif.globalPalette = { 0xFF0000, 0x00FF00 };
    gif.loop = true;
    // Nine pixels of index 1, which is green, with index 0 declared transparent. No pixel uses the
    // transparent index, yet the frame still has to produce a mask.
    GifFrame f { 0, 0, 3, 3, false, {}, QByteArray(9, '\1'), true, 0, 5 };
    gif.frames = { f, f };
    WriteGif(dir.file("a.gif"), gif);
    const FoundItemVBK g(dir.file("a.gif"));
    ASSERT_TRUE(g.GIFData);
    EXPECT_EQ(g.GIFData->Count(), 5); // loop, control, frame, control, frame
    EXPECT_TRUE(g.ImportedPicture->HasMask());
    // In a mask 0 stands for opaque.
    EXPECT_EQ(MaskAt(g.ImportedPicture->Mask(), 0, 0), 0); // index 1 is not the transparent index 0
    EXPECT_EQ(g.ImportedPicture->Image().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(g.ResolutionUnit, 0);
}

// A camera's orientation is applied at import: the picture (full or reduced for a thumbnail) comes out upright with
// its upright size, and the metadata carried over says Orientation 1. Each file stores the upright pattern
// (red, green at the top, blue, white at the bottom) as that orientation describes.
TEST(FoundItemVBK, OrientationIsAppliedAtImport)
{
    // Unequal sides make a missing quarter turn visible in the size alone.
    constexpr int kW = 96, kH = 64;
    const QImage upright = Pattern(kW, kH);
    // Where a stored pixel comes from in the upright picture, for each orientation (EXIF's row 0 / column 0 sides).
    const auto source = [&](int o, int x, int y) -> QPoint {
        switch (o) {
        case 2:
            return { kW - 1 - x, y };
        case 3:
            return { kW - 1 - x, kH - 1 - y };
        case 4:
            return { x, kH - 1 - y };
        case 5:
            return { y, x };
        case 6:
            // For example, stored (0, 0) comes from the upright picture's top right corner (95,
            // 0), and stored (63, 95) from its bottom left corner (0, 63).
            return { kW - 1 - y, x };
        case 7:
            return { kW - 1 - y, kH - 1 - x };
        case 8:
            return { y, kH - 1 - x };
        default:
            return { x, y };
        }
    };
    // Builds a big-endian EXIF block with one directory entry. The value is a two-byte number at
    // the start of a four-byte field, so the orientation is the second of the four bytes, with two
    // zero bytes of padding after it and then the zero that ends the directory chain.
    const auto exifWith = [](int o) {
        return QByteArray("Exif\0\0MM\0\x2A", 10) + Be32(8) + QByteArray("\0\x01\x01\x12\0\x03", 6) + Be32(1)
            + QByteArray(1, '\0') + char(o) + QByteArray(2, '\0') + Be32(0);
    };
    TestSupport::TempDir dir;
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        // Orientations 5 to 8 involve a quarter turn or a transposition, so the file is stored as
        // 64 x 96 and must be recorded as 96 x 64.
        const bool swapped = o >= 5;
        QImage stored(swapped ? kH : kW, swapped ? kW : kH, QImage::Format_RGB32);
        for (int y = 0; y < stored.height(); ++y)
            for (int x = 0; x < stored.width(); ++x)
                stored.setPixel(x, y, upright.pixel(source(o, x, y)));
        JpegOptions jpeg;
        jpeg.exif = exifWith(o);
        WriteJpeg(dir.file(QStringLiteral("%1.jpg").arg(o)), stored, jpeg);
        TiffOptions tiff;
        tiff.orientation = o;
        WriteTiff(dir.file(QStringLiteral("%1.tif").arg(o)), stored, tiff);

        const FoundItemVBK fromJpeg(dir.file(QStringLiteral("%1.jpg").arg(o)));
        // The size alone fills the import options and asks for a reduced picture, so the turn is
        // checked after a scaled decode too.
        const FoundItemVBK thumbnail(dir.file(QStringLiteral("%1.jpg").arg(o)), { QSize(8, 8) });
        const FoundItemVBK fromTiff(dir.file(QStringLiteral("%1.tif").arg(o)));
        for (const FoundItemVBK* item : { &fromJpeg, &thumbnail, &fromTiff }) {
            ASSERT_FALSE(item->FailedToLoad);
            EXPECT_EQ(QSize(item->Width, item->Height), QSize(kW, kH));
            const QImage& image = item->ImportedPicture->Image();
            // Multiplying crosswise avoids the rounding of a division: a 24 x 16 picture gives 24
            // * 64 = 16 * 96 = 1536.
            ASSERT_EQ(image.width() * kH, image.height() * kW) << "upright proportions";
            const auto at
                = [&](double fx, double fy) { return image.pixel(int(fx * image.width()), int(fy * image.height())); };
            // Samples the middle of each quarter, by fractions so that the same points serve the
            // full and the reduced pictures. The wide limits leave room for JPEG loss.
            EXPECT_GT(qRed(at(0.25, 0.25)), 200);
            EXPECT_LT(qGreen(at(0.25, 0.25)), 60);
            EXPECT_GT(qGreen(at(0.75, 0.25)), 200);
            EXPECT_LT(qRed(at(0.75, 0.25)), 60);
            EXPECT_GT(qBlue(at(0.25, 0.75)), 200);
            EXPECT_LT(qRed(at(0.25, 0.75)), 60);
            EXPECT_GT(qGray(at(0.75, 0.75)), 200);
        }
        // The whole block must match one written with orientation 1, so the import may change
        // nothing but that value. Were the old value kept, a reader of the metadata would turn the
        // upright picture a second time.
        EXPECT_EQ(fromJpeg.JPEGEXIFData, exifWith(1));
        EXPECT_EQ(fromTiff.TIFFOrientation, 1);
        // The run's look at the header before a read gives the same upright size.
        EXPECT_EQ(FoundItemVBK::DeclaredSize(dir.file(QStringLiteral("%1.jpg").arg(o))), QSize(kW, kH));
        EXPECT_EQ(FoundItemVBK::DeclaredSize(dir.file(QStringLiteral("%1.tif").arg(o))), QSize(kW, kH));
    }
}

// Camera raw files are developed through LibRaw whatever their raw extension; HEIF, AVIF and WebP come through
// ImageMagick.
TEST(FoundItemVBK, CameraRawHeifAvifAndWebPAreRead)
{
    TestSupport::TempDir dir;
    WriteDng(dir.file("camera.dng"), 64, 48);
    // The same DNG content under another raw extension, in upper case.
    WriteDng(dir.file("camera.NEF"), 64, 48);
    for (const char* raw : { "camera.dng", "camera.NEF" }) {
        SCOPED_TRACE(raw);
        const FoundItemVBK item(dir.file(QString::fromLatin1(raw)));
        ASSERT_FALSE(item.FailedToLoad);
        EXPECT_EQ(QSize(item.Width, item.Height), QSize(64, 48));
        const QImage& image = item.ImportedPicture->Image();
        EXPECT_GT(qGray(image.pixel(8, 24)), qGray(image.pixel(56, 24)) + 100) << "bright left, dark right";
        EXPECT_EQ(item.SourceType, -1);
        // The std::string makes this a comparison of text; two bare char pointers would be
        // compared by address.
        EXPECT_EQ(item.GetEnglishImageType(), raw == std::string("camera.dng") ? ".dng image" : ".NEF image");
    }
    for (const char* format : { "HEIC", "AVIF", "WEBP" }) {
        SCOPED_TRACE(format);
        const QString path = dir.file(QStringLiteral("picture.") + QString::fromLatin1(format).toLower());
        writeWithMagick(path, format);
        const FoundItemVBK item(path);
        ASSERT_FALSE(item.FailedToLoad);
        EXPECT_EQ(QSize(item.Width, item.Height), QSize(8, 6));
        const QRgb pixel = item.ImportedPicture->Image().pixel(4, 3);
        // Limits rather than exact red, since these encoders may shift the colour slightly.
        EXPECT_GT(qRed(pixel), 200);
        EXPECT_LT(qGreen(pixel), 60);
    }
}

TEST(FoundItemVBK, GenericImportKeepsAlphaAsMask)
{
    TestSupport::TempDir dir;
    writeWithMagick(dir.file("alpha.tga"), "TGA", true);
    const FoundItemVBK item(dir.file("alpha.tga"));
    ASSERT_FALSE(item.FailedToLoad);
    ASSERT_TRUE(item.ImportedPicture->HasMask());
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(MaskAt(item.ImportedPicture->Mask(), 1, 1), 127, 2);
    // The colour stays full red: the opacity goes into the mask and is not blended into the
    // pixels.
    EXPECT_EQ(item.ImportedPicture->Image().pixel(1, 1), qRgb(255, 0, 0));
}

// After a failed import every field but FailedToLoad and SourceType keeps its empty value.
TEST(FoundItemVBK, AFailedImportLeavesEveryFieldEmpty)
{
    TestSupport::TempDir dir;
    WritePng(dir.file("x.jpg"), Pattern(8, 8)); // a PNG under a JPEG name: the PNG importer is not tried
    const FoundItemVBK item(dir.file("x.jpg"));
    EXPECT_TRUE(item.FailedToLoad);
    // Imports that succeed can have -1 too, as README and the camera raw files do, so FailedToLoad
    // is the field that tells a failure.
    EXPECT_EQ(item.SourceType, -1);
    EXPECT_EQ(item.ImportedPicture, nullptr);
    EXPECT_EQ(item.Item, nullptr);
    EXPECT_EQ(item.Width, 0);
    EXPECT_EQ(item.Height, 0);
    EXPECT_EQ(item.HorizontalResolution, 0.0);
    EXPECT_EQ(item.ResolutionUnit, 0);
    EXPECT_TRUE(item.JPEGEXIFData.isEmpty() && item.JPEGProfileData.isEmpty() && item.JPEGXMPData.isEmpty());
    // The file exists and ends in .jpg, but without a successful import the extension is not used
    // for the text.
    EXPECT_EQ(item.GetEnglishImageType(), "Unknown Image Type");
}
