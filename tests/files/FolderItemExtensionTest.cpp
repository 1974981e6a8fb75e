/*
 * Covers the helpers for file names, sub-folder items, support files and home-relative paths. The
 * name tests work on strings alone; the folder tests build small trees in a temporary or sandbox
 * folder and compare native paths, because a returned item need not exist on disk. Two tests
 * replace shared state, the bundle folder and the system log, through scoped objects that confine
 * the change to their own block.
 */
#include "files/FolderItemExtension.h"
#include "platform/SystemLog.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace FolderItemExtension;

namespace {

// The extension carries its dot, so withoutExtension followed by extension gives the name back in
// each row.
struct NameCase
{
    const char* name;
    const char* extension;
    const char* withoutExtension;
};

// Makes an empty file. A failed ASSERT returns from this helper only, so the calling test runs on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(FolderItemExtension, SplitsNamesAroundTheirLastExtension)
{
    // A dot at the very start begins no extension, so ".profile" is all name, while ".hidden.txt"
    // still splits at its second dot.
    const NameCase cases[] = {
        { "photo.JPG", ".JPG", "photo" },
        { "archive.tar.gz", ".gz", "archive.tar" },
        { "README", "", "README" },
        { ".profile", "", ".profile" },
        { ".hidden.txt", ".txt", ".hidden" },
        { "name.", ".", "name" },
        { "", "", "" },
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
        EXPECT_EQ(FileNameWithoutExtension(c.name), c.withoutExtension) << c.name;
    }
}

TEST(FolderItemExtension, NewExtensionReplacesTheOldAndKeepsTheNameWithin255Bytes)
{
    EXPECT_EQ(FileNameWithNewExtension("photo.jpeg", ".png"), "photo.png");
    EXPECT_EQ(FileNameWithNewExtension(".profile", ".bak"), ".profile.bak");
    EXPECT_EQ(FileNameWithNewExtension("README", ".txt"), "README.txt");

    const QString longBase(300, 'a');
    // The base gives way, not the extension: 255 less the 4 bytes of ".jpg" leaves 251 letters.
    EXPECT_EQ(FileNameWithNewExtension(longBase + ".tif", ".jpg"), QString(251, 'a') + ".jpg");
    EXPECT_EQ(FileNameWithNewExtension(longBase + ".tif", ""), QString(255, 'a'));
    // An extension longer than the limit by itself is returned whole with the base dropped, so
    // this result does exceed 255 bytes.
    EXPECT_EQ(FileNameWithNewExtension("x", QString(300, 'e')), QString(300, 'e'));

    // Three bytes a character: 83 of them fit beside ".jpg" (249 + 4 bytes).
    const QString wide = QString(200, QChar(0x65E5)) + ".png";
    const QString cut = FileNameWithNewExtension(wide, ".jpg");
    EXPECT_EQ(cut, QString(83, QChar(0x65E5)) + ".jpg");

    // An accent is never cut off its letter: e + combining acute is one character of 3 bytes.
    QString accented;
    for (int i = 0; i < 100; ++i)
        accented += QStringLiteral("e\u0301");
    // 83 whole characters take 249 bytes. The 250th byte would have room for the next "e" but not
    // for its two-byte accent, so it stays unused.
    const QString kept = CutToUTF8Bytes(accented, 250);
    EXPECT_EQ(kept.toUtf8().size(), 249);
    EXPECT_TRUE(kept.endsWith(QChar(0x0301)));
}

TEST(FolderItemExtension, SubFolderItemNeedsAnExistingParent)
{
    TestSupport::TempDir dir;
    const FolderItem base(dir.path());
    QDir(dir.path()).mkdir("a");
    // Only "a" exists; the last name may be missing, but each folder before it must be there.
    EXPECT_EQ(GetSubFolderItem(base, { "a", "b" }).NativePath(), dir.file("a/b"));
    EXPECT_TRUE(GetSubFolderItem(base, { "missing", "b" }).IsNil());
    EXPECT_TRUE(GetSubFolderItem(FolderItem(), { "a" }).IsNil());
    EXPECT_EQ(GetSubFolderItem(base, {}), base);
    // With no names the base itself comes back, except for the root, which gives nil.
    EXPECT_TRUE(GetSubFolderItem(FolderItem(QStringLiteral("/")), {}).IsNil());
}

TEST(FolderItemExtension, SupportFilesAreSearchedInTheBundleThenBesideIt)
{
    TestSupport::TempDir dir;
    QDir(dir.path()).mkpath("app/Resources");
    QDir(dir.path()).mkpath("Internals/Resources");
    touch(dir.file("app/Resources/a.txt"));
    touch(dir.file("Internals/Resources/b.txt"));
    {
        // Stands in for the program's bundle until the closing brace; the checks after the block
        // look in the real one.
        const ScopedBundleFolder bundle(FolderItem(dir.file("app")));
        EXPECT_EQ(GetLocalSupportFileVBK(false, { "a.txt" }).NativePath(), dir.file("app/Resources/a.txt"));
        EXPECT_EQ(GetLocalSupportFileVBK(false, { "b.txt" }).NativePath(), dir.file("Internals/Resources/b.txt"));
        // Missing everywhere: the reference inside the last existing candidate, the bundle's parent.
        const FolderItem missing = GetLocalSupportFileVBK(false, { "c.txt" });
        EXPECT_EQ(missing.NativePath(), dir.file("c.txt"));
        EXPECT_FALSE(missing.Exists());
        // Without names the result is the Resources folder itself.
        EXPECT_EQ(GetLocalSupportFileVBK(false).NativePath(), dir.file("app/Resources"));
        EXPECT_TRUE(GetFramework("Sparkle.framework").NativePath().endsWith("/Sparkle.framework"));
        EXPECT_FALSE(GetFramework("Sparkle.framework").Exists());
    }
    // The build lays out the program's own Resources/ beside the executables.
    EXPECT_TRUE(GetLocalSupportFileVBK(false, { "ResourceInventory.txt" }).Exists());
    EXPECT_TRUE(GetLocalSupportFileVBK(false, { "HTML", "releasenotes.html" }).Exists());
}

TEST(FolderItemExtension, SupportFilesInTheUsersDataFolder)
{
    // Nil while the data folder is missing, so this check must come before mkpath. The removal at
    // the end lets a repeated run start from the same state.
    EXPECT_TRUE(GetLocalSupportFileVBK(true, { "presets.xml" }).IsNil());
    const QString base = TestSupport::sandboxRoot() + "/data/com.velbrooksw.Tarnwick";
    ASSERT_TRUE(QDir().mkpath(base));
    EXPECT_EQ(GetLocalSupportFileVBK(true, { "presets.xml" }).NativePath(), base + "/presets.xml");
    QDir(base).removeRecursively();
}

TEST(FolderItemExtension, HomeFolderAbbreviationAndExpansion)
{
    const QString home = QDir::homePath();
    struct Case
    {
        QString path;
        QString abbreviated;
    };
    const Case cases[] = {
        { home, "~" },
        { home + "/Pictures", "~/Pictures" },
        { home + "2/x", "~2/x" }, // a plain prefix test
        { "/usr/share", "/usr/share" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnixPathVBK(FolderItem(c.path), true), c.abbreviated);
        EXPECT_EQ(UnixPathVBK(FolderItem(c.path), false), c.path);
        // Expanding the short form has to give the full path back, "~2/x" included.
        EXPECT_EQ(PathToAbsoluteVBK(c.abbreviated), c.path);
    }
    // No user called bob is looked up: the tilde alone is replaced by the home path, and only at
    // the start of the path.
    EXPECT_EQ(PathToAbsoluteVBK("~bob/x"), home + "bob/x");
    EXPECT_EQ(PathToAbsoluteVBK("/a~b"), "/a~b");
    EXPECT_EQ(PathToFolderItemVBK("~/x").NativePath(), home + "/x");
    EXPECT_TRUE(PathToFolderItemVBK("relative/x").IsNil());

    QStringList logged;
    // The sink holds a reference to the list, which is therefore declared first and outlives it.
    const ScopedSystemLog logSink([&](const QString& line) { logged << line; });
    EXPECT_EQ(UnixPathVBK(FolderItem(), false), "");
    // Exactly one line is logged, and nothing follows the colon and space because a nil item has
    // no path to show.
    EXPECT_EQ(logged, QStringList { "Failed to get UNIX path for file: " });
}
