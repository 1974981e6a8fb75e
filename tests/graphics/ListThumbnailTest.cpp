#include "graphics/ListThumbnail.h"
#include "graphics/ThumbnailCache.h"
#include "graphics/ThumbnailStore.h"
#include "platform/FolderItemFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
// one, from memory; many thumbnails share one store. The pictures' channels differ from one another, or go
// together (grey), or their fourth bytes are not all set, and some are a row or a column only.
TEST(ListThumbnail, GivesBackThePairOfItsMember)
{
    const auto store = std::make_shared<ThumbnailStore>();
    const auto grey = [](PictureRef picture) {
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x)
                picture->Image().setPixel(x, y,
                    qRgb(qGreen(picture->Image().pixel(x, y)), qGreen(picture->Image().pixel(x, y)),
                        qGreen(picture->Image().pixel(x, y))));
        return picture;
    };
    const auto fourthBytes = [](PictureRef picture) {
        for (int y = 0; y < picture->Height(); ++y)
            picture->Image().scanLine(y)[4 * (y % picture->Width()) + 3] = uchar(y);
        return picture;
    };
    const auto cut = [](PictureRef picture, QRect part) {
        return Picture::FromImage(
            picture->Image().copy(part), picture->HasMask() ? picture->Mask().copy(part) : QImage());
    };
    for (const bool masked : { false, true }) {
        std::vector<std::pair<ListThumbnailRef, PictureRef>> kept;
        for (int seed = 1; seed <= 5; ++seed) {
            const PictureRef picture = thumbnailPicture(masked, seed);
            kept.emplace_back(ListThumbnail::Keep(*picture, seed % 2 ? store : nullptr), picture);
        }
        for (const PictureRef& picture : { grey(thumbnailPicture(masked, 6)), fourthBytes(thumbnailPicture(masked, 7)),
                 cut(thumbnailPicture(masked, 8), QRect(0, 5, 64, 1)),
                 cut(thumbnailPicture(masked, 9), QRect(7, 0, 1, 48)) })
            kept.emplace_back(ListThumbnail::Keep(*picture, store), picture);
        for (const auto& [thumbnail, picture] : kept) {
            EXPECT_EQ(thumbnail->Size2x(), picture->Image().size());
            const PictureVBKRef pair = thumbnail->Make();
            ASSERT_TRUE(pair);
            expectSamePair(*pair, PictureVBK(nullptr, picture), masked ? "masked" : "opaque");
            for (int y = 0; y < picture->Height(); ++y)
                ASSERT_EQ(std::memcmp(pair->Pic2x->Image().constScanLine(y), picture->Image().constScanLine(y),
                              size_t(4 * picture->Width())),
                    0)
                    << "row " << y << " of the colour's bytes";
        }
    }
}

// The cache holds the pairs of the rows drawn last only, and makes an evicted one again the same; it keeps no
// thumbnail alive.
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

    // The thumbnail of a row that has gone is not kept by its pair here: it gives its space back to its store.
    ListThumbnailRef gone = ListThumbnail::Keep(*thumbnailPicture(false, 6), nullptr);
    ASSERT_TRUE(cache.Get(gone));
    const std::weak_ptr<const ListThumbnail> watched = gone;
    gone.reset();
    EXPECT_TRUE(watched.expired());
}

// Where the store cannot take a thumbnail (its disk full, or no store at all), the copy kept in memory holds about
// its compressed bytes, not the room the compression was given, and still gives back the same pair.
TEST(ListThumbnail, KeptInMemoryHoldsAboutItsCompressedBytes)
{
    const auto full = std::make_shared<ThumbnailStore>();
    const ScopedFolderItemFaults diskFull(
        [](FolderItemFaults::Step step, const QString&) { return step == FolderItemFaults::Step::Write ? ENOSPC : 0; });
    for (const auto& store : { full, std::shared_ptr<ThumbnailStore>() }) {
        SCOPED_TRACE(store ? "disk full" : "no store");
        for (const bool masked : { false, true }) {
            const PictureRef picture = thumbnailPicture(masked, 3);
            const ListThumbnailRef kept = ListThumbnail::Keep(*picture, store);
            ASSERT_GT(kept->CompressedSize(), 0);
            EXPECT_GE(kept->HeldInMemory(), kept->CompressedSize());
            EXPECT_LE(double(kept->HeldInMemory()), 1.25 * double(kept->CompressedSize()))
                << kept->HeldInMemory() << " bytes held for " << kept->CompressedSize() << " compressed";
            const PictureVBKRef pair = kept->Make();
            ASSERT_TRUE(pair);
            expectSamePair(*pair, PictureVBK(nullptr, picture), masked ? "masked" : "opaque");
        }
    }
}
