// The desktop's launcher entry, as installed.
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// It offers to open pictures only: an entry that claims folders (inode/directory) may be made the opener of every
// folder by a file manager. Folders still reach the program when they are handed to it.
TEST(LauncherEntry, ClaimsPictureTypesOnly)
{
    QFile entry(QStringLiteral(TARNWICK_TEST_DATA "/../../src/resources/desktop/com.velbrooksw.Tarnwick.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList types;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QLatin1String("MimeType=")))
            types = line.mid(9).split(u';', Qt::SkipEmptyParts);
    }
    EXPECT_TRUE(types.contains(QStringLiteral("image/jpeg")));
    for (const QString& type : types)
        EXPECT_TRUE(type.startsWith(QLatin1String("image/"))) << type.toStdString();
}
