/*
 * Checks the Magick resource limits and the image wrapper's rotate, sharpen and blur. Each image
 * starts from a picture, is changed in place by one or more calls, and is read back with
 * CopyPicture, so the steps add up in the order they are called.
 */
#include "platform/GMImageMBS.h"
#include "platform/Exceptions.h"
#include "platform/MagickSetup.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>
#include <Magick++.h>

using namespace PictureFixtures;

TEST(MagickSetup, UsesTheProgramsPolicyLimits)
{
    MagickSetup::Initialize();
    EXPECT_EQ(Magick::ResourceLimits::width(), 65535u);
    EXPECT_EQ(Magick::ResourceLimits::height(), 65535u);
    EXPECT_EQ(Magick::ResourceLimits::area(), 250000000u);
    // Only a lower bound, 4 GiB in bytes.
    EXPECT_GE(Magick::ResourceLimits::memory(), 4ull << 30);
}

TEST(GMImageMBS, RotatesByRightAnglesExactlyAndFillsOtherCornersWhite)
{
    const PictureRef src = Pattern(6, 4);
    GMImageMBS quarter(src);
    quarter.rotate(90);
    const PictureRef turned = quarter.CopyPicture();
    ASSERT_EQ(turned->Image().size(), QSize(4, 6));
    // In a clockwise turn of 6 x 4, pixel (x, y) goes to (3 - y, x): (0, 0) lands on (3, 0) and
    // (5, 3) on (0, 5).
    EXPECT_EQ(turned->Image().pixel(3, 0), src->Image().pixel(0, 0)); // clockwise
    EXPECT_EQ(turned->Image().pixel(0, 5), src->Image().pixel(5, 3));

    GMImageMBS tilted(Solid(40, 40, qRgb(0, 0, 0)));
    tilted.rotate(45);
    const PictureRef diamond = tilted.CopyPicture();
    // The diagonal of a 40-pixel square is about 56.6.
    EXPECT_GT(diamond->Width(), 50);
    EXPECT_EQ(diamond->Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(diamond->Image().pixel(diamond->Width() / 2, diamond->Height() / 2), qRgb(0, 0, 0));
}

TEST(GMImageMBS, SharpensBlursAndRotatesVeryWidePictures)
{
    const PictureRef wide = Make(20000, 8, [](int x, int) { return x < 10000 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    GMImageMBS image(wide);
    image.sharpen(1, 0.5);
    image.blur(3, 2);
    image.rotate(90); // now 20,000 pixels high
    const PictureRef out = image.CopyPicture();
    ASSERT_EQ(out->Image().size(), QSize(8, 20000));
    EXPECT_EQ(qRed(out->Image().pixel(3, 100)), 0);
    // Row y of the turned picture is column y of the source, so the black and white border lies at
    // row 10000, where the blur must leave a grey.
    const int edge = qRed(out->Image().pixel(3, 10000));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(qRed(out->Image().pixel(3, 19900)), 255);
}
