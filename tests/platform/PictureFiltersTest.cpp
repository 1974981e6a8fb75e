/*
 * Compares the blur, sharpen and rotate filters with the results of ImageMagick on the same
 * generated picture, then checks what that comparison leaves out: masks, calls with nothing to do,
 * extreme arguments and cancelling. For the comparison, photoLike makes the source, throughMagick
 * runs the library's operation on its colours, and compare measures the distance per colour
 * channel. Small differences are allowed, but sizes must agree exactly, and they are asserted
 * first because compare relies on it.
 */
#include "platform/PictureFilters.h"
#include "platform/GaussianKernel.h"
#include "platform/MagickSetup.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>
#include <Magick++.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace PictureFixtures;

namespace {

// Gradients, a hard-edged disc and fine noise: what a photograph gives a filter to do.
PictureRef photoLike(int width, int height)
{
    // A fixed start value gives the same sequence of noise on each run, so the limits below are
    // tested against a stable picture.
    quint32 seed = 7;
    return Make(width, height, [&](int x, int y) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so the noise runs from -8 to 7. The high bits are used
        // because the low bits of such a generator repeat quickly.
        const int noise = int(seed >> 28) - 8;
        // The disc has a radius of a third of the height: at 240 x 160 it is centred on (80, 80)
        // and reaches about 53 pixels.
        const bool disc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) < height * height / 9;
        auto channel = [&](int v) { return std::clamp(v + noise, 0, 255); };
        return disc ? qRgb(channel(220), channel(60), channel(40))
                    : qRgb(channel(x * 255 / width), channel(y * 255 / height), channel(128 + (x - y) / 4));
    });
}

// Only the colours go through the library; a mask of the picture is not passed on.
QImage throughMagick(const Picture& picture, const std::function<void(Magick::Image&)>& operation)
{
    MagickSetup::Initialize();
    const QImage& colour = picture.Image();
    // A 32-bit QImage pixel lies in memory as blue, green, red and a fourth byte on little-endian
    // machines. P skips that byte on reading. Rows of four-byte pixels have no padding, so the
    // bits can be handed over as one block.
    Magick::Image image(size_t(colour.width()), size_t(colour.height()), "BGRP", Magick::CharPixel, colour.constBits());
    // Rotation fills the new corners with the background colour, which must be white to match the
    // filter's own corners.
    image.backgroundColor(Magick::Color("white"));
    operation(image);
    // The size is read after the operation, since a rotation changes it.
    QImage out(int(image.columns()), int(image.rows()), QImage::Format_RGB32);
    image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel, out.bits());
    return out;
}

struct Closeness
{
    double mean = 0;
    int largest = 0;
};

// Both images must have the same size and four bytes per pixel: the loops take their bounds from
// the first image only.
Closeness compare(const QImage& a, const QImage& b)
{
    qint64 total = 0;
    Closeness c;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x) {
            // The fourth byte is not a colour, so it is left out here and the mean is divided by 3
            // channels, not 4.
            if (x % 4 == 3)
                continue;
            const int d = std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
            total += d;
            c.largest = std::max(c.largest, d);
        }
    c.mean = double(total) / (double(a.width()) * a.height() * 3);
    return c;
}

// A radius of 0 leaves the kernel's width to be worked out from sigma.
struct KernelCase
{
    const char* name;
    bool sharpen;
    double radius, sigma;
};

class GaussianAgainstImageMagick : public testing::TestWithParam<KernelCase>
{
};

} // namespace

TEST_P(GaussianAgainstImageMagick, MatchesWithinOneLevelOnAverage)
{
    const KernelCase c = GetParam();
    const PictureRef source = photoLike(240, 160);
    const PictureRef ours = c.sharpen ? PictureFilters::Sharpen(source, c.radius, c.sigma)
                                      : PictureFilters::Blur(source, c.radius, c.sigma);
    const QImage theirs = throughMagick(*source, [&](Magick::Image& image) {
        if (c.sharpen)
            image.sharpen(c.radius, c.sigma);
        else
            image.blur(c.radius, c.sigma);
    });
    ASSERT_EQ(ours->Image().size(), theirs.size());
    const Closeness close = compare(ours->Image(), theirs);
    // The mean catches a filter that is slightly off everywhere, the largest difference one that
    // goes wrong at a few pixels such as the disc's edge.
    EXPECT_LE(close.mean, 1.0);
    EXPECT_LE(close.largest, 8);
}

// The last argument names each run after its case. Test names may hold only letters, digits and
// underscores, so a sigma of 0.5 is written 0_5.
INSTANTIATE_TEST_SUITE_P(PictureFilters, GaussianAgainstImageMagick,
    testing::Values(KernelCase { "sharpen_0x1", true, 0, 1 }, KernelCase { "sharpen_2x0_5", true, 2, 0.5 },
        KernelCase { "sharpen_0x3", true, 0, 3 }, KernelCase { "sharpen_5x2", true, 5, 2 },
        KernelCase { "blur_0x1", false, 0, 1 }, KernelCase { "blur_5x1", false, 5, 1 },
        KernelCase { "blur_0x4", false, 0, 4 }, KernelCase { "blur_3x0_4", false, 3, 0.4 },
        KernelCase { "blur_20x30", false, 20, 30 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFilters, RotatesToImageMagicksSizeAndPicture)
{
    const PictureRef source = photoLike(150, 90);
    // The angles cover both signs, both sides of 45 degrees and more than a quarter turn.
    for (double degrees : { 1.0, 10.0, -20.0, 30.0, 45.0, 46.0, 100.0, -135.0, 200.0, 359.5 }) {
        SCOPED_TRACE(degrees);
        const PictureRef ours = PictureFilters::Rotate(source, degrees);
        const QImage theirs = throughMagick(*source, [&](Magick::Image& image) { image.rotate(degrees); });
        ASSERT_EQ(ours->Image().size(), theirs.size());
        EXPECT_LE(compare(ours->Image(), theirs).mean, 2.0);
        EXPECT_EQ(PictureFilters::RotatedSize(QSize(150, 90), degrees), theirs.size());
    }
    // For whole quarter turns the predicted size is checked against Rotate itself; 450 is one full
    // turn plus 90, so 150 x 90 becomes 90 x 150.
    for (double degrees : { 0.0, 90.0, 180.0, -90.0, 450.0 })
        EXPECT_EQ(PictureFilters::RotatedSize(QSize(150, 90), degrees),
            PictureFilters::Rotate(source, degrees)->Image().size())
            << degrees;
}

TEST(PictureFilters, KeepTheMask)
{
    // Left half opaque, right half transparent.
    const PictureRef source = Make(
        40, 30, [](int x, int y) { return qRgb(x * 6, y * 8, 90); }, [](int x, int) { return x < 20 ? 0 : 255; });

    const PictureRef blurred = PictureFilters::Blur(source, 0, 2);
    ASSERT_TRUE(blurred->HasMask());
    EXPECT_EQ(MaskAt(*blurred, 2, 15), 0);
    EXPECT_GT(MaskAt(*blurred, 19, 15), 0); // the edge of the mask is blurred with the colour
    EXPECT_LT(MaskAt(*blurred, 19, 15), 255);

    const PictureRef sharpened = PictureFilters::Sharpen(source, 0, 1);
    ASSERT_TRUE(sharpened->HasMask());
    // Sharpening changes the colours only; Difference gives an empty string when the two masks are
    // equal.
    EXPECT_EQ(Difference(sharpened->Mask(), source->Mask()), QString());

    const PictureRef quarter = PictureFilters::Rotate(source, 90);
    ASSERT_TRUE(quarter->HasMask());
    // The result is 30 x 40, and (x, y) goes to (29 - y, x): the opaque (0, 0) lands on (29, 0),
    // the transparent (39, 29) on (0, 39).
    EXPECT_EQ(MaskAt(*quarter, 29, 0), 0); // the left edge is now the top
    EXPECT_EQ(MaskAt(*quarter, 0, 39), 255);

    const PictureRef tilted = PictureFilters::Rotate(source, 30);
    ASSERT_TRUE(tilted->HasMask());
    EXPECT_EQ(MaskAt(*tilted, 0, 0), 255); // a new corner: white and transparent
    EXPECT_EQ(tilted->Image().pixel(0, 0), qRgb(255, 255, 255));
    // Without a mask in the source none is added, not even for the new corners.
    EXPECT_FALSE(PictureFilters::Rotate(Pattern(20, 10), 30)->HasMask());
}

TEST(PictureFilters, NothingToDoGivesTheSourceItself)
{
    const PictureRef source = Pattern(9, 7);
    EXPECT_EQ(PictureFilters::Blur(source, 0, 0), source);
    EXPECT_EQ(PictureFilters::Sharpen(source, 0, 0), source);
    EXPECT_EQ(PictureFilters::Rotate(source, 0), source);
    // A full turn, and in the next line an angle that is not a number, both count as no rotation.
    EXPECT_EQ(PictureFilters::Rotate(source, -360), source);
    EXPECT_EQ(PictureFilters::Rotate(source, std::nan("")), source);
}

TEST(PictureFilters, HugeRadiusAndSigmaAreBoundedByThePicture)
{
    // Without a bound the width search alone would run for minutes and the kernel outgrow memory.
    EXPECT_EQ(GaussianKernel::OptimalWidth1D(0, 1e9, 64), 129);
    // The width is held to 2 * 64 + 1 = 129: at most 64 pixels on each side of the centre one.
    EXPECT_EQ(GaussianKernel::OptimalWidth2D(0, 1e9, 64), 129);
    EXPECT_LE(GaussianKernel::Blur(100000, 100000, 64).size(), 129u);
    EXPECT_LE(GaussianKernel::Sharpen(0, 1e9, 64).blur.size(), 129u);

    const PictureRef source = photoLike(64, 48);
    const PictureRef blurred = PictureFilters::Blur(source, 9999, 9999);
    // So wide a blur leaves no noise: neighbours are all but equal.
    const QRgb a = blurred->Image().pixel(30, 24), b = blurred->Image().pixel(31, 25);
    EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 2);
    EXPECT_EQ(PictureFilters::Sharpen(source, 9999, 9999)->Image().size(), QSize(64, 48));
}

TEST(PictureFilters, ACheckPointThatThrowsAbandonsTheFilterFromAnyThread)
{
    const PictureRef source = photoLike(1200, 800);
    for (int filter = 0; filter < 3; ++filter) {
        SCOPED_TRACE(filter);
        // Atomic because the check point may be called from several threads at once.
        std::atomic<int> calls { 0 };
        // The first three calls pass and the fourth throws, so the filter is stopped after it has
        // begun. Later calls throw too, so several threads may fail together, and still one
        // exception of the same type must reach the caller.
        const PictureFilters::CheckPoint cancel = [&] {
            if (++calls > 3)
                throw std::runtime_error("killed");
        };
        EXPECT_THROW(filter == 0 ? PictureFilters::Blur(source, 200, 100, cancel)
                : filter == 1    ? PictureFilters::Sharpen(source, 200, 100, cancel)
                                 : PictureFilters::Rotate(source, 33, cancel),
            std::runtime_error);
    }
}
