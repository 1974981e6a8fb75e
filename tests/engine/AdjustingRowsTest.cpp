// A preset whose every step works row by row adjusts a JPEG's rows as they are decoded: the picture is the one the
// whole-picture path makes, to the bit, and only the adjusted picture is held.
#include "engine/AdjustingRows.h"
#include "engine/AdjustImage.h"
#include "job/FoundItemVBK.h"
#include "job/TWSettings.h"
#include "support/ImageFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

// The picture of the file adjusted as rows, and whether rows were asked for.
PictureRef adjustedAsRows(const QString& path, const TWSettings& settings, bool* asRows = nullptr)
{
    std::exception_ptr failure;
    FoundItemVBK::ImportOptions options;
    options.Rows = [&](QSize size) -> std::unique_ptr<PictureRows> {
        if (asRows)
            *asRows = true;
        return std::make_unique<AdjustingRows>(size, settings, true, failure);
    };
    const FoundItemVBK item(path, options);
    EXPECT_FALSE(failure);
    return item.ImportedPicture;
}

PictureRef adjustedWhole(const QString& path, const TWSettings& settings)
{
    PictureRef picture = FoundItemVBK(path).ImportedPicture;
    AdjustImage(picture, settings, false, true);
    return picture;
}

TWSettings scaled(int mode, int width, int height)
{
    TWSettings s;
    s.ScaleMode = mode;
    s.ScaleWidthEnabled = width > 0;
    s.ScaleNewWidth = width;
    s.ScaleHeightEnabled = height > 0;
    s.ScaleNewHeight = height;
    return s;
}

QImage photoLike(int width, int height)
{
    const PictureRef pattern = PictureFixtures::Pattern(width, height);
    return pattern->Image();
}

} // namespace

TEST(AdjustingRows, TheRowsGiveTheWholePicturesResultToTheBit)
{
    TestSupport::TempDir dir;
    const QImage image = photoLike(333, 219);
    ImageFixtures::JpegOptions progressive, grey, cmyk, arithmetic;
    progressive.progressive = true;
    grey.grayscale = true;
    cmyk.cmyk = true;
    arithmetic.arithmetic = true;
    ImageFixtures::WriteJpeg(dir.file("baseline.jpg"), image);
    ImageFixtures::WriteJpeg(dir.file("progressive.jpg"), image, progressive);
    ImageFixtures::WriteJpeg(dir.file("grey.jpg"), image, grey);
    ImageFixtures::WriteJpeg(dir.file("cmyk.jpg"), image, cmyk);
    ImageFixtures::WriteJpeg(dir.file("arithmetic.jpg"), image, arithmetic);
    ImageFixtures::WriteJpeg(dir.file("cut.jpg"), image);
    ImageFixtures::Truncate(
        dir.file("cut.jpg"), ImageFixtures::ReadBytes(dir.file("cut.jpg")).size() * 2 / 3); // rows left grey
    ImageFixtures::WriteJpeg(dir.file("cut-cmyk.jpg"), image, cmyk);
    ImageFixtures::Truncate(
        dir.file("cut-cmyk.jpg"), ImageFixtures::ReadBytes(dir.file("cut-cmyk.jpg")).size() * 2 / 3);

    TWSettings coloured = scaled(0, 50, 50);
    coloured.SaturationPercentage = 140;
    coloured.SepiaEnabled = true;
    TWSettings colourOnly;
    colourOnly.ContrastPercentage = 80;
    colourOnly.ColorInvert = true;
    const std::pair<const char*, TWSettings> presets[] = {
        { "halved", scaled(0, 50, 50) },
        { "pixels across", scaled(2, 100, -1) },
        { "fit", scaled(1, 120, 120) },
        { "enlarged", scaled(0, 150, 120) },
        { "colours and halved", coloured },
        { "colours only", colourOnly },
    };
    for (const char* name :
        { "baseline.jpg", "progressive.jpg", "grey.jpg", "cmyk.jpg", "arithmetic.jpg", "cut.jpg", "cut-cmyk.jpg" }) {
        for (const auto& [preset, settings] : presets) {
            ASSERT_TRUE(AdjustingRows::Applies(QSize(333, 219), settings, true)) << preset;
            bool asRows = false;
            const PictureRef rows = adjustedAsRows(dir.file(name), settings, &asRows);
            const PictureRef whole = adjustedWhole(dir.file(name), settings);
            ASSERT_TRUE(rows && whole) << name;
            EXPECT_TRUE(asRows) << name;
            EXPECT_FALSE(rows->HasMask());
            EXPECT_EQ(PictureFixtures::Difference(rows->Image(), whole->Image()), QString()) << name << " " << preset;
        }
    }
}

// Steps that need the whole picture, or rows in another order, take the whole-picture path.
TEST(AdjustingRows, AppliesOnlyWhereEveryStepWorksRowByRow)
{
    const QSize size(400, 300);
    const auto with = [](auto change) {
        TWSettings s;
        s.ScaleMode = 0;
        s.ScaleWidthEnabled = s.ScaleHeightEnabled = true;
        s.ScaleNewWidth = s.ScaleNewHeight = 50;
        change(s);
        return s;
    };
    EXPECT_TRUE(AdjustingRows::Applies(size, with([](TWSettings&) {}), true));
    EXPECT_FALSE(AdjustingRows::Applies(size, with([](TWSettings&) {}), false)); // unsmoothed
    EXPECT_FALSE(AdjustingRows::Applies(size, TWSettings(), true)); // nothing to do
    EXPECT_FALSE(AdjustingRows::Applies(size, with([](TWSettings& s) { s.CropEnable = true; }), true));
    EXPECT_FALSE(AdjustingRows::Applies(size, with([](TWSettings& s) { s.AutoLevelEnabled = true; }), true));
    EXPECT_FALSE(AdjustingRows::Applies(size, with([](TWSettings& s) { s.SharpenEnabled = true; }), true));
    EXPECT_FALSE(AdjustingRows::Applies(size, with([](TWSettings& s) { s.OrientationFlipVert = true; }), true));
    EXPECT_FALSE(AdjustingRows::Applies(size, with([](TWSettings& s) { s.BackgroundMode = 2; }), true));
}

// A photo read as rows holds its adjusted picture and a few rows, as its estimate says, never the whole picture.
TEST(AdjustingRows, ARowReadHoldsWhatItsEstimateSays)
{
    if (!PeakMemory::MeasuresAllocations())
        GTEST_SKIP() << "a sanitizer's allocator holds memory of its own beside every allocation";
    TestSupport::TempDir dir;
    const QSize size(3000, 2000);
    ImageFixtures::JpegOptions progressive;
    progressive.progressive = true;
    ImageFixtures::WriteJpeg(dir.file("baseline.jpg"), photoLike(size.width(), size.height()));
    ImageFixtures::WriteJpeg(dir.file("progressive.jpg"), photoLike(size.width(), size.height()), progressive);
    const TWSettings halved = scaled(0, 50, 50);
    FoundItemVBK::ImportOptions rows;
    rows.Rows = [](QSize) { return nullptr; };
    for (const char* name : { "baseline.jpg", "progressive.jpg" }) {
        const QString path = dir.file(name);
        adjustedAsRows(path, halved); // the libraries set themselves up once
        const qint64 estimate = *FoundItemVBK::DecodingBytes(path, rows) + AdjustingRows::HeldBytes(size, halved, true);
        const qint64 base = PeakMemory::Reset();
        const PictureRef picture = adjustedAsRows(path, halved);
        const qint64 peak = PeakMemory::GrowthKiB(base) * 1024;
        EXPECT_EQ(picture->Width(), size.width() / 2);
        EXPECT_GE(estimate, peak - peak / 20 - (1 << 20)) << name;
        // A progressive file's compact arrays are estimated at the most its size lets them take.
        const bool progressive = std::string(name) == "progressive.jpg";
        EXPECT_LE(estimate, peak + peak / (progressive ? 2 : 5) + (1 << 20)) << name;
        // Never the whole picture: a whole read holds it besides whatever the rows hold.
        EXPECT_LT(peak + qint64(size.width()) * size.height() * 3, *FoundItemVBK::DecodingBytes(path)) << name;
    }
}
