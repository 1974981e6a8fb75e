/*
 * Loads the program's pictures through their accessors, first from the shipped folder and then
 * from a temporary bundle whose contents the test controls. The accessors share a cache of loaded
 * pictures, so a change of bundle folder has to be followed by ResetCache, or pictures of the old
 * folder could still be handed out. Failed loads are not kept, which lets a test add a file later
 * and ask again.
 */
#include "graphics/AppPictures.h"

#include "platform/AppBundle.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Points the accessors at a bundle of the test's own, and back at the real one afterwards.
class AppPicturesTest : public ::testing::Test
{
protected:
    // The order matters: the real bundle folder comes back first and the cache is emptied after
    // it, so the next test can't meet a picture from this test's folder.
    void TearDown() override
    {
        m_bundleFolder.reset();
        AppPictures::ResetCache();
    }

    // Starts with an empty pictures folder, so a file is missing until the test puts it there.
    QString usePicturesFolder()
    {
        QDir().mkpath(bundle.file("Resources/Pictures"));
        m_bundleFolder.emplace(FolderItem(bundle.path()));
        AppPictures::ResetCache();
        return bundle.file("Resources/Pictures");
    }

    // Declared before the override, so that the folder is destroyed after it.
    TestSupport::TempDir bundle;
    std::optional<ScopedBundleFolder> m_bundleFolder;
};

QString shippedPicture(const QString& file)
{
    return QCoreApplication::applicationDirPath() + "/Resources/Pictures/" + file;
}

TEST_F(AppPicturesTest, EveryAccessorFindsItsShippedFileAtBothSizes)
{
    const QStringList files = AppPictures::FileNames();
    ASSERT_EQ(files.size(), 80);
    // Every accessor through its own name, in the table's order, so a name bound to the wrong file shows.
    std::vector<PictureRef> pictures;
// Each row of the table adds its 1x picture and then its 2x one. Even positions are therefore 1x,
// odd ones 2x, and both lists can be walked with one index.
#define TARNWICK_TEST_PICTURE(name, file, name2x, file2x) pictures.push_back(name()), pictures.push_back(name2x());
    TARNWICK_APP_PICTURES(TARNWICK_TEST_PICTURE)
#undef TARNWICK_TEST_PICTURE
    for (int i = 0; i < files.size(); i += 2) {
        SCOPED_TRACE(files[i].toStdString());
        ASSERT_TRUE(pictures[i]);
        ASSERT_TRUE(pictures[i + 1]);
        EXPECT_EQ(pictures[i + 1]->Width(), 2 * pictures[i]->Width());
        EXPECT_EQ(pictures[i + 1]->Height(), 2 * pictures[i]->Height());
    }
    EXPECT_TRUE(files.contains("picDarkSwitchLeftNormal@2x.tiff"));
    EXPECT_TRUE(files.contains("picSmile128@2x.png"));
    EXPECT_EQ(picDial(), picDial()) << "a loaded picture is kept and the same object comes back";
}

TEST_F(AppPicturesTest, MissingOrDamagedFileGivesNilAndIsAskedAgain)
{
    const QString folder = usePicturesFolder();
    EXPECT_FALSE(picDial());
    QFile damaged(folder + "/picDial@2x.png");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The signature is that of a real PNG, so the loader has to notice that the data after it
    // can't be read.
    damaged.write("\x89PNG\r\n\x1a\n not really");
    damaged.close();
    EXPECT_FALSE(picDial2x());

    ASSERT_TRUE(QFile::copy(shippedPicture("picDial.png"), folder + "/picDial.png"));
    ASSERT_TRUE(
        QFile::copy(shippedPicture("picDarkSwitchRightPressed.tiff"), folder + "/picDarkSwitchRightPressed.tiff"));
    // The same accessor gave nil above; it must look at the folder again now.
    const PictureRef dial = picDial();
    ASSERT_TRUE(dial);
    EXPECT_EQ(dial->Width(), 26);
    ASSERT_TRUE(picDarkSwitchRightPressed());
    EXPECT_TRUE(picDarkSwitchRightPressed()->HasMask()) << "the switch's rounded corners are transparent";

    QFile::remove(folder + "/picDial.png");
    EXPECT_EQ(picDial(), dial) << "once loaded, a picture stays for the rest of the run";
}

// Another account runs the program from the build as from the installed copy: every picture is readable by all, as
// the install makes it (0644).
TEST_F(AppPicturesTest, EveryShippedPictureIsReadableByEveryAccount)
{
    const QStringList files = AppPictures::FileNames();
    for (const QString& file : files) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(shippedPicture(file)).constData(), &st), 0) << file.toStdString();
        // The mask drops the file type but keeps the set-user, set-group and sticky bits, so those
        // must be clear as well.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << file.toStdString();
    }
}

TEST_F(AppPicturesTest, NoResourcesFolderGivesNil)
{
    // The bundle is set directly because usePicturesFolder would create the folder that has to be
    // absent here.
    m_bundleFolder.emplace(FolderItem(bundle.path()));
    AppPictures::ResetCache();
    EXPECT_FALSE(picAppIcon());
    EXPECT_FALSE(picAppIcon_384x3842x());
}

} // namespace
