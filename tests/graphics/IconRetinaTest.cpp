/*
 * Asks for a file's icon as a 1x and 2x pair, using an icon source set by the test so that the
 * machine's own desktop plays no part. Colours tell where a member came from: 1, 1, 1 is the
 * source and 9, 9, 9 the fallback.
 */
#include "graphics/ExtensionGraphics.h"
#include "graphics/PictureVBK.h"
#include "platform/Exceptions.h"
#include "platform/FolderItem.h"
#include "platform/PictureFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ExtensionGraphics;

namespace {

// A desktop that knows only 16-pixel icons.
class IconRetina : public testing::Test
{
protected:
    // Opening for writing creates the file, which must exist for its icon to be looked up.
    void SetUp() override
    {
        QFile f(dir.file("a.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    ScopedIconSource icons { [](const FolderItem&, int size, bool, int) {
        return size == 16 ? PictureFixtures::Solid(16, 16, qRgb(1, 1, 1)) : nullptr;
    } };
    TestSupport::TempDir dir;
    PictureVBKRef fallback = std::make_shared<PictureVBK>(PictureFixtures::Solid(16, 16, qRgb(9, 9, 9)), nullptr);
};

} // namespace

TEST_F(IconRetina, MissingFileGivesTheFallbackItself)
{
    const FolderItem missing(dir.file("nothing.png"));
    // Compares pointers: the very same object is returned, not a copy.
    EXPECT_EQ(IconRetinaVBK(&missing, 16, fallback, true, 1), fallback);
    EXPECT_EQ(IconRetinaVBK(&missing, 16, nullptr, true, 1), nullptr);
    EXPECT_THROW(IconRetinaVBK(nullptr, 16, fallback, true, 1), NilObjectException);
}

TEST_F(IconRetina, MissingMembersComeFromCopiesOfTheFallback)
{
    const FolderItem file(dir.file("a.txt"));
    const PictureVBKRef pair = IconRetinaVBK(&file, 16, fallback, true, 1);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Pic->Image().pixel(0, 0), qRgb(1, 1, 1)); // the file's own 1x icon
    EXPECT_NE(pair->Pic2x, fallback->Pic2x); // a copy
    // The 2x member would need 32 pixels, which the source doesn't have, so the fallback supplies
    // it.
    EXPECT_EQ(pair->Pic2x->Image().pixel(0, 0), qRgb(9, 9, 9));

    // No icon at this size and no fallback: nil; with a fallback: the fallback's copies.
    EXPECT_EQ(IconRetinaVBK(&file, 32, nullptr, true, 1), nullptr);
    EXPECT_EQ(IconRetinaVBK(&file, 32, fallback, true, 1)->Pic->Image().pixel(0, 0), qRgb(9, 9, 9));
}
