/*
 * Checks the pictures IconVBK gives for real files and folders made in a temporary folder. The
 * first two tests cover the size, the mask and the null or exception results; the last one points
 * Qt at an installed icon theme and expects different pictures from before. That theme setting
 * belongs to the whole process, so the test saves it and puts it back for the tests that run after
 * it.
 */
#include "files/FileIcons.h"

#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QIcon>

#include <gtest/gtest.h>

namespace {

using FolderItemExtension::IconVBK;

// True when the mask has opaque and clear pixels: a drawing on a transparent ground.
bool hasShape(const Picture& p)
{
    bool opaque = false, clear = false;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const int m = qGray(p.Mask().pixel(x, y));
            // The mask is dark where the picture shows. Greys from 128 to 254 count as neither
            // opaque nor clear, so a soft edge alone does not make a shape.
            opaque |= m < 128;
            clear |= m == 255;
        }
    return opaque && clear;
}

TEST(IconVBK, GivesASquareMaskedPictureOfTheAskedSizeForFilesAndFolders)
{
    TestSupport::TempDir dir;
    QFile file(dir.file("photo.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    for (const QString& name : { QStringLiteral("photo.jpg"), QStringLiteral("folder") }) {
        const FolderItem item(dir.file(name));
        for (int size : { 1, 16, 64, 129 }) {
            const PictureRef icon = IconVBK(item, size, false, -1);
            // A null picture has to end the test here, because the next lines dereference it.
            ASSERT_NE(icon, nullptr) << name.toStdString() << " " << size;
            EXPECT_EQ(icon->Width(), size);
            EXPECT_EQ(icon->Height(), size);
            ASSERT_TRUE(icon->HasMask());
            // A picture of one pixel cannot have both an opaque and a clear one, so the shape is
            // asked for only from 16 up.
            if (size >= 16) {
                EXPECT_TRUE(hasShape(*icon)) << name.toStdString() << " " << size;
            }
        }
        // Every method and flag gives the same picture.
        const QImage reference = IconVBK(item, 32, false, -1)->ToARGB();
        // The flag is true for 2, 4 and 0 and false for 1, 3 and 5, so both arguments vary against
        // a reference made with false and -1.
        for (int method : { 1, 2, 3, 4, 0, 5 })
            EXPECT_EQ(IconVBK(item, 32, method % 2 == 0, method)->ToARGB(), reference) << method;
    }
}

TEST(IconVBK, GivesNothingForAMissingItemOrAnImpossibleSize)
{
    TestSupport::TempDir dir;
    for (int method : { -1, 1, 2, 3, 4, 0 })
        EXPECT_EQ(IconVBK(FolderItem(dir.file("missing.jpg")), 32, false, method), nullptr) << method;
    const FolderItem folder(dir.path());
    EXPECT_EQ(IconVBK(folder, 0, false, -1), nullptr);
    EXPECT_EQ(IconVBK(folder, -5, false, -1), nullptr);
    EXPECT_EQ(IconVBK(folder, 70000, false, -1), nullptr);
    // A nil item throws, while an item whose file is missing gives null.
    EXPECT_THROW(IconVBK(FolderItem(), 32, false, -1), NilObjectException);
}

TEST(IconVBK, ScalesTheIconThemesPicturesToTheAskedSize)
{
    if (!QFile::exists("/usr/share/icons/Adwaita/index.theme"))
        GTEST_SKIP() << "no icon theme installed";
    TestSupport::TempDir dir;
    QFile file(dir.file("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
    file.close();
    const FolderItem items[] = { FolderItem(dir.file("notes.txt")), FolderItem(dir.path()) };
    QList<QImage> drawn;
    // Taken before the theme is switched below, as the pictures the themed ones must differ from.
    for (const FolderItem& item : items)
        drawn.append(IconVBK(item, 48, false, -1)->ToARGB());

    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({ "/usr/share/icons" });
    QIcon::setThemeName("Adwaita");
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_NE(IconVBK(items[i], 48, false, -1)->ToARGB(), drawn[i]) << "the theme's picture is used";
        for (int size : { 20, 700 }) { // between the theme's sizes and beyond its largest
            const PictureRef icon = IconVBK(items[i], size, false, -1);
            EXPECT_EQ(icon->Width(), size);
            EXPECT_TRUE(hasShape(*icon));
        }
    }
    // The loop's checks are EXPECTs, which do not leave the test, so a failed comparison still
    // reaches this restore.
    QIcon::setThemeName(oldTheme);
    QIcon::setThemeSearchPaths(oldPaths);
}

} // namespace
