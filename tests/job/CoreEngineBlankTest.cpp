#include "support/ImageFixtures.h"

#include "graphics/PictureVBK.h"
#include "job/CoreEngine.h"

#include <gtest/gtest.h>

using ImageFixtures::MaskAt;

// The 32-point placeholder: a 1-pixel ring at 1x and a 2-pixel ring at 2x, corner ellipses 16 pixels across in both.
TEST(CoreEngineBlank, PlaceholderTileHasItsRingAndCorners)
{
    const auto pair = CoreEngine::GetBlankImage(32, 32);
    ASSERT_TRUE(pair && pair->Pic && pair->Pic2x);
    struct Member
    {
        PictureRef pic;
        int size;
        int ring;
    };
    for (const Member& m : { Member { pair->Pic, 32, 1 }, Member { pair->Pic2x, 64, 2 } }) {
        ASSERT_EQ(m.pic->Width(), m.size);
        ASSERT_EQ(m.pic->Height(), m.size);
        ASSERT_TRUE(m.pic->HasMask());
        const QImage& mask = m.pic->Mask();
        const int mid = m.size / 2;
        for (int i = 0; i < m.ring; ++i) {
            EXPECT_EQ(MaskAt(mask, i, mid), 0x44) << m.size << " ring at " << i;
            EXPECT_EQ(MaskAt(mask, mid, m.size - 1 - i), 0x44) << m.size << " ring at " << i;
        }
        EXPECT_EQ(MaskAt(mask, m.ring, mid), 0xCC) << m.size;
        EXPECT_EQ(MaskAt(mask, mid, mid), 0xCC) << m.size;
        EXPECT_EQ(m.pic->Image().pixel(mid, mid), qRgb(204, 204, 204)) << m.size;
        // Corner ellipses 16 across: clear at the very corner, opaque ring where the straight edge begins.
        EXPECT_EQ(MaskAt(mask, 0, 0), 255) << m.size;
        EXPECT_EQ(MaskAt(mask, 1, 1), 255) << m.size;
        EXPECT_EQ(MaskAt(mask, 0, 8), 0x44) << m.size;
        EXPECT_EQ(MaskAt(mask, m.size - 1, m.size - 9), 0x44) << m.size;
    }
}
