// The preview's kept source: when it is used, when the file is read again, and what is never kept.
#include "engine/PreviewSourceCache.h"
#include "platform/FolderItem.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

namespace {

// A reader that counts nothing itself (the cache does) and gives a 2 x 2 picture of the file's first byte.
std::optional<PreviewSourceCache::Source> readByte(const QString& path)
{
    const QByteArray bytes = ImageFixtures::ReadBytes(path);
    if (bytes.isEmpty())
        return std::nullopt;
    PictureRef picture = Picture::New(2, 2);
    picture->Image().fill(qRgb(uchar(bytes[0]), 0, 0));
    return PreviewSourceCache::Source { picture, 2 };
}

void setModified(const QString& path, time_t seconds)
{
    utimbuf times { seconds, seconds };
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

TEST(PreviewSourceCache, KeptWhileTheFileIsTheSameReadAgainWhenItChanges)
{
    struct Case
    {
        const char* change;
        std::function<void(const TestSupport::TempDir&)> apply;
        int reads; // after the second request
        int red; // what the second request gives
    };
    const Case cases[] = {
        { "nothing", [](const TestSupport::TempDir&) {}, 1, 'a' },
        { "longer contents",
            [](const TestSupport::TempDir& d) {
                ImageFixtures::WriteBytes(d.file("p.jpg"), "bb");
                setModified(d.file("p.jpg"), 1000);
            },
            2, 'b' },
        { "a newer time", [](const TestSupport::TempDir& d) { setModified(d.file("p.jpg"), 2000); }, 2, 'a' },
        { "another file put in its place with the same size and time",
            [](const TestSupport::TempDir& d) {
                ImageFixtures::WriteBytes(d.file("q.jpg"), "c");
                setModified(d.file("q.jpg"), 1000);
                ASSERT_TRUE(::rename(QFile::encodeName(d.file("q.jpg")).constData(),
                                QFile::encodeName(d.file("p.jpg")).constData())
                    == 0);
            },
            2, 'c' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestSupport::TempDir dir;
        ImageFixtures::WriteBytes(dir.file("p.jpg"), "a");
        setModified(dir.file("p.jpg"), 1000);
        PreviewSourceCache cache;
        const FolderItem file(dir.file("p.jpg"));
        const auto first = cache.Get(file, readByte);
        ASSERT_TRUE(first);
        c.apply(dir);
        const auto second = cache.Get(file, readByte);
        ASSERT_TRUE(second);
        EXPECT_EQ(cache.Reads(), c.reads);
        EXPECT_EQ(qRed(second->Image->Image().pixel(0, 0)), c.red);
        if (c.reads == 1) {
            EXPECT_EQ(second->Image, first->Image); // the very picture, not a copy
        }
    }
}

TEST(PreviewSourceCache, KeepsOneSourceAndNothingThatFailed)
{
    TestSupport::TempDir dir;
    ImageFixtures::WriteBytes(dir.file("a.jpg"), "a");
    ImageFixtures::WriteBytes(dir.file("b.jpg"), "b");
    ImageFixtures::WriteBytes(dir.file("empty.jpg"), "");
    PreviewSourceCache cache;
    const FolderItem a(dir.file("a.jpg"));
    const FolderItem b(dir.file("b.jpg"));

    // Another file takes the place of the kept one, which is let go.
    std::weak_ptr<Picture> firstPicture = cache.Get(a, readByte)->Image;
    ASSERT_TRUE(cache.Get(b, readByte));
    EXPECT_TRUE(firstPicture.expired());
    ASSERT_TRUE(cache.Get(a, readByte));
    EXPECT_EQ(cache.Reads(), 3);

    // A failed read, a read that throws and a missing file give nothing and leave nothing kept.
    EXPECT_FALSE(cache.Get(FolderItem(dir.file("empty.jpg")), readByte));
    EXPECT_FALSE(cache.Get(FolderItem(dir.file("empty.jpg")), readByte));
    EXPECT_EQ(cache.Reads(), 5);
    const auto fails
        = [](const QString&) -> std::optional<PreviewSourceCache::Source> { throw std::runtime_error("no memory"); };
    EXPECT_THROW(cache.Get(b, fails), std::runtime_error);
    EXPECT_EQ(qRed(cache.Get(b, readByte)->Image->Image().pixel(0, 0)), 'b');
    EXPECT_EQ(cache.Reads(), 7);
    EXPECT_FALSE(cache.Get(FolderItem(dir.file("gone.jpg")), readByte));
    EXPECT_EQ(cache.Reads(), 7);
}
