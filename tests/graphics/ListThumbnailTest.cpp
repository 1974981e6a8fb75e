#include "graphics/ListThumbnail.h"
#include "graphics/ThumbnailCache.h"
#include "graphics/ThumbnailStore.h"

#include <gtest/gtest.h>

namespace {

PictureRef thumbnailPicture(bool masked, int seed)
{
    PictureRef picture = Picture::New(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture->Image().setPixel(x, y, qRgb((x * seed) % 256, (y * 5 + seed) % 256, (x ^ y) % 256));
    if (masked) {
        QImage mask(64, 48, QImage::Format_Grayscale8);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                mask.scanLine(y)[x] = uchar((x * 4 + y) % 256);
        picture->SetMask(mask);
    }
    return picture;
}

void expectSamePair(const PictureVBK& got, const PictureVBK& expected, const char* what)
{
    ASSERT_TRUE(got.Pic && got.Pic2x) << what;
    EXPECT_TRUE(got.Pic2x->Image() == expected.Pic2x->Image()) << what;
    EXPECT_TRUE(got.Pic2x->Mask() == expected.Pic2x->Mask()) << what;
    EXPECT_TRUE(got.Pic->Image() == expected.Pic->Image()) << what;
    EXPECT_TRUE(got.Pic->Mask() == expected.Pic->Mask()) << what;
}

} // namespace

// A kept thumbnail gives back the pair its 2x member makes, every byte of colour and mask, from the store or, without
// one, from memory; many thumbnails share one store.
TEST(ListThumbnail, GivesBackThePairOfItsMember)
{
    const auto store = std::make_shared<ThumbnailStore>();
    for (const bool masked : { false, true }) {
        std::vector<std::pair<ListThumbnailRef, PictureRef>> kept;
        for (int seed = 1; seed <= 5; ++seed) {
            const PictureRef picture = thumbnailPicture(masked, seed);
            kept.emplace_back(ListThumbnail::Keep(*picture, seed % 2 ? store : nullptr), picture);
        }
        for (const auto& [thumbnail, picture] : kept) {
            EXPECT_EQ(thumbnail->Size2x(), QSize(64, 48));
            const PictureVBKRef pair = thumbnail->Make();
            ASSERT_TRUE(pair);
            expectSamePair(*pair, PictureVBK(nullptr, picture), masked ? "masked" : "opaque");
        }
    }
}

// The cache holds the pairs of the rows drawn last only, and makes an evicted one again the same.
TEST(ListThumbnail, CacheHoldsTheLastDrawnOnly)
{
    ThumbnailCache cache(2);
    const PictureRef first = thumbnailPicture(true, 3);
    const ListThumbnailRef a = ListThumbnail::Keep(*first, nullptr);
    const ListThumbnailRef b = ListThumbnail::Keep(*thumbnailPicture(false, 4), nullptr);
    const ListThumbnailRef c = ListThumbnail::Keep(*thumbnailPicture(false, 5), nullptr);
    const PictureVBKRef pairA = cache.Get(a);
    EXPECT_EQ(cache.Get(a), pairA); // held
    cache.Get(b);
    cache.Get(c);
    EXPECT_EQ(cache.Size(), 2u);
    const PictureVBKRef again = cache.Get(a);
    EXPECT_NE(again, pairA); // made again
    expectSamePair(*again, PictureVBK(nullptr, first), "made again");
}
