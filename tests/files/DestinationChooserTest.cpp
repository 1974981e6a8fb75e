// Where the destination chooser opens: never where a person's photos are kept unless chosen last time.
#include "files/DestinationChooser.h"

#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

// The last destination while it is a folder; else the program's own folder in Pictures, made at once and holding
// nothing; else (that name taken by a file) the home folder.
TEST(DestinationChooser, OpensInTheLastDestinationElseInAFolderOfItsOwn)
{
    TestSupport::TempDir last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString own = pictures + QStringLiteral("/Tarnwick");
    ASSERT_TRUE(QDir().mkpath(pictures));
    ImageFixtures::WriteBytes(pictures + QStringLiteral("/IMG_0001.jpg"), "someone's photo");

    EXPECT_EQ(DestinationChooser::StartFolder(last.path()).NativePath(), last.path());
    for (const QString& gone : { QString(), last.file(QStringLiteral("gone")), last.file(QStringLiteral("a.jpg")) }) {
        ImageFixtures::WriteBytes(last.file(QStringLiteral("a.jpg")), "a file, not a folder");
        EXPECT_EQ(DestinationChooser::StartFolder(gone).NativePath(), own) << gone.toStdString();
        EXPECT_TRUE(QFileInfo(own).isDir());
        EXPECT_TRUE(QDir(own).isEmpty());
    }

    ASSERT_TRUE(QDir(own).removeRecursively());
    ImageFixtures::WriteBytes(own, "a file where the folder would be");
    EXPECT_EQ(DestinationChooser::StartFolder({}).NativePath(), QDir::homePath());
    QFile::remove(own);
    QFile::remove(pictures + QStringLiteral("/IMG_0001.jpg"));
}
