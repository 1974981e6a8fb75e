/*
 * Checks the one-line text that remembers a file: its URL path, a separator, a two-digit kind and
 * base64 data. Restoring prefers the data, which can follow a rename, and falls back to the URL
 * path when the data lead nowhere. The last error is shared state: a failed restore sets it and
 * making a bookmark clears it, so the order of calls matters.
 */
#include "files/SandboxVBK.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace SandboxVBK;

FolderItem makeFile(const QString& path)
{
    QFile f(path);
    // ASSERT_ macros need a function returning void, so a failed open is only recorded here and
    // the helper carries on.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return FolderItem(path);
}

TEST(SandboxVBK, WritesKind02AsOneLineAndFollowsARenameWithinTheFolder)
{
    // A precondition for the rest: kind 02 is the form expected while security-scoped bookmarks
    // are off.
    EXPECT_FALSE(useSecutiryScopedBookmarks());
    TestSupport::TempDir dir;
    const FolderItem file = makeFile(dir.file("pic one.jpg"));
    const QString text = CreateBookmarkDataVBK(file);

    const QString prefix = file.URLPath() + "_bookmark:02";
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(QByteArray::fromBase64(text.mid(prefix.size()).toLatin1()), file.GetSaveInfo());
    EXPECT_EQ(RestoreFileFromBookmarkData(text), file);

    // The URL path in the text now names a missing file, so only the save info can lead to the new
    // name.
    ASSERT_TRUE(QFile::rename(dir.file("pic one.jpg"), dir.file("renamed.jpg")));
    EXPECT_EQ(RestoreFileFromBookmarkData(text), FolderItem(dir.file("renamed.jpg")));
}

TEST(SandboxVBK, FallsBackToTheURLPathWhenTheDataGiveNoFile)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeFile(dir.file("a.png"));
    const QString url = file.URLPath();

    struct Case
    {
        QString text;
        const char* why;
    };
    // The file stays in place throughout, so its URL path can answer whatever is wrong with the
    // part behind it.
    const Case cases[] = {
        { url, "no separator: a plain URL path" },
        { url + "_bookmark:01AAAA", "kind 01 needs security-scoped bookmarks" },
        { url + "_bookmark:03" + QString::fromLatin1(file.GetSaveInfo().toBase64()), "unknown kind" },
        { url + "_bookmark:zz", "kind that is no number" },
        { url + "_bookmark:02" + QString::fromLatin1(QByteArray("not a record").toBase64()), "bad save info" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoreFileFromBookmarkData(c.text), file) << c.why;
    EXPECT_TRUE(RestoreFileFromBookmarkData("no url at all").IsNil());
}

TEST(SandboxVBK, RecordsRestoreFailuresUntilTheNextBookmarkIsMade)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeFile(dir.file("a.png"));
    // Clears an error that an earlier test may have left behind.
    CreateBookmarkDataVBK(file);
    EXPECT_EQ(lastError(), "");

    RestoreFileFromBookmarkData(file.URLPath() + "_bookmark:01AAAA");
    EXPECT_EQ(lastError(), ""); // kind 01 without the gate is not a failure
    RestoreFileFromBookmarkData(file.URLPath() + "_bookmark:02Zm9v");
    EXPECT_EQ(lastError(), "Failed to restore bookmark from Qx Save Data.");
    RestoreFileFromBookmarkData(file.URLPath());
    EXPECT_EQ(lastError(), "Failed to restore bookmark from Qx Save Data."); // restoring never clears it
    CreateBookmarkDataVBK(file);
    EXPECT_EQ(lastError(), "");
}

TEST(SandboxVBK, ReadsOnlyUpToTheFirstSeparator)
{
    TestSupport::TempDir dir;
    const FolderItem odd = makeFile(dir.file("a_bookmark:b.jpg"));
    const QString text = CreateBookmarkDataVBK(odd);
    // The URL path is cut at its own "_bookmark:", so the text designates the (missing) file "a".
    EXPECT_EQ(RestoreFileFromBookmarkData(text), FolderItem(dir.file("a")));

    const FolderItem file = makeFile(dir.file("plain.jpg"));
    // Puts a second separator and junk behind a complete bookmark; what follows the first data
    // must not change the result.
    const QString twice
        = CreateBookmarkDataVBK(file) + "_bookmark:02" + QString::fromLatin1(QByteArray("junk").toBase64());
    EXPECT_EQ(RestoreFileFromBookmarkData(twice), file);
}

} // namespace
