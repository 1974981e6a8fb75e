#include "graphics/ExtensionGraphics.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace PictureFixtures;
using ExtensionGraphics::ScaleVBK;

namespace {

struct ScaleCase
{
    int sourceWidth, sourceHeight, boxWidth, boxHeight;
    bool enlarge, center, pad, highQuality;
    bool sameObject;
    QRect image; // where the scaled image lies in the result (the result's own size when not padded)
    QSize result;
};

// The rectangle covered by the source's (opaque, red) image in the result.
QRect imageArea(const Picture& pic)
{
    QRect area;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            const bool image = pic.HasMask() ? MaskAt(pic, x, y) == 0 : qGreen(pic.Image().pixel(x, y)) < 128;
            if (image)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

class ScaleSizes : public testing::TestWithParam<ScaleCase>
{
};

} // namespace

TEST_P(ScaleSizes, GivesTheExactSizeAndOffset)
{
    const ScaleCase& c = GetParam();
    for (bool masked : { false, true }) {
        PictureRef source = Solid(c.sourceWidth, c.sourceHeight, qRgb(255, 0, 0));
        if (masked)
            source->MaskCreate();
        const PictureRef result = ScaleVBK(source, c.boxWidth, c.boxHeight, c.enlarge, c.center, c.pad, c.highQuality);
        ASSERT_TRUE(result);
        EXPECT_EQ(result == source, c.sameObject) << "masked " << masked;
        EXPECT_EQ(result->Image().size(), c.result) << "masked " << masked;
        EXPECT_EQ(result->HasMask(), masked);
        EXPECT_EQ(imageArea(*result), c.image) << "masked " << masked;
    }
}

INSTANTIATE_TEST_SUITE_P(ExtensionGraphics, ScaleSizes,
    testing::Values(
        // 100 x 40 into 50 x 50: ratio 0.5; padded at the top left, or centred at (0, 15).
        ScaleCase { 100, 40, 50, 50, false, false, false, false, false, { 0, 0, 50, 20 }, { 50, 20 } },
        ScaleCase { 100, 40, 50, 50, false, false, true, false, false, { 0, 0, 50, 20 }, { 50, 50 } },
        ScaleCase { 100, 40, 50, 50, false, true, true, true, false, { 0, 15, 50, 20 }, { 50, 50 } },
        // 40 x 30 fits 100 x 100: the same object, unless padded or enlarged.
        ScaleCase { 40, 30, 100, 100, false, true, false, true, true, { 0, 0, 40, 30 }, { 40, 30 } },
        ScaleCase { 40, 30, 100, 100, false, true, true, false, false, { 30, 35, 40, 30 }, { 100, 100 } },
        ScaleCase { 40, 30, 100, 100, true, false, false, true, false, { 0, 0, 100, 75 }, { 100, 75 } },
        // Exactly the box: the same object whatever the flags.
        ScaleCase { 200, 100, 200, 100, true, true, true, true, true, { 0, 0, 200, 100 }, { 200, 100 } },
        // A side that rounds down to 0 is raised to 1.
        ScaleCase { 3, 1000, 10, 10, false, false, false, false, false, { 0, 0, 1, 10 }, { 1, 10 } },
        // 61 / 7 x 7 is just below 61 in double precision: the floor is kept.
        ScaleCase { 7, 10, 61, 100, true, false, false, false, false, { 0, 0, 60, 87 }, { 60, 87 } },
        ScaleCase { 7, 10, 61, 100, true, false, false, true, false, { 0, 0, 60, 87 }, { 60, 87 } }));

TEST(ScaleVBK, PaddingIsTransparentAndTheImageKeepsItsMask)
{
    const PictureRef source = Pattern(8, 4, true);
    const PictureRef result = ScaleVBK(source, 12, 12, false, true, true, false);
    ASSERT_TRUE(result->HasMask());
    EXPECT_EQ(MaskAt(*result, 0, 0), 255);
    EXPECT_EQ(MaskAt(*result, 11, 11), 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(MaskAt(*result, 2 + x, 4 + y), MaskAt(*source, x, y));
            ASSERT_EQ(result->Image().pixel(2 + x, 4 + y), source->Image().pixel(x, y));
        }
    // Without a mask the padding is the new picture's opaque white.
    const PictureRef plain = ScaleVBK(Pattern(8, 4), 12, 12, false, true, true, false);
    EXPECT_FALSE(plain->HasMask());
    EXPECT_EQ(plain->Image().pixel(0, 0), qRgb(255, 255, 255));
}

TEST(ScaleVBK, NilGivesNilAndTheSourceIsNeverChanged)
{
    EXPECT_FALSE(ScaleVBK(nullptr, 10, 10, true, true, true, true));
    const PictureRef source = Pattern(30, 20, true);
    const PictureRef before = source->Clone();
    ScaleVBK(source, 7, 7, true, true, true, true);
    EXPECT_EQ(Difference(source->Image(), before->Image()), QString());
    EXPECT_EQ(Difference(source->Mask(), before->Mask()), QString());
}

TEST(ScaleVBK, ResultsOverThePixelBudgetRaiseOutOfMemory)
{
    // The engine's fit mode passes 100,000,000 for a side that is not given.
    EXPECT_THROW(ScaleVBK(Pattern(4, 2), 100000000, 40000, true, false, false, true), OutOfMemoryException);
    EXPECT_THROW(ScaleVBK(Pattern(4, 2), 20000, 20000, false, false, true, false), OutOfMemoryException);
}
