/*
 * Checks paths, moves, copies, deletion and saved references against real files in a temporary
 * folder made for each test. An operation reports its outcome through LastErrorCode of the item it
 * was called on, so the tests read the code right after the call and then look at the files
 * themselves. Failures that a single disk can't produce on demand, such as a move between file
 * systems or a full disk, come from Fault objects, which act only while they are in scope.
 */
#include "platform/FolderItem.h"
#include "platform/Exceptions.h"
#include "platform/FolderItemFaults.h"

#include "platform/FolderItemTestFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace FolderItemTestFiles;

TEST(FolderItem, NamesParentsAndChildren)
{
    const FolderItem item(QStringLiteral("/a/b/photo one.jpg/"));
    // The trailing slash of the given path is dropped, so Name and Parent work on the last real
    // step.
    EXPECT_EQ(item.NativePath(), "/a/b/photo one.jpg");
    EXPECT_EQ(item.Name(), "photo one.jpg");
    EXPECT_EQ(item.Parent().NativePath(), "/a/b");
    EXPECT_EQ(item.URLPath(), "file:///a/b/photo%20one.jpg");
    // The space is escaped in each form's own way, %20 in the URL and a backslash for the shell,
    // and both forms must read back to an equal item.
    EXPECT_EQ(item.ShellPath(), "/a/b/photo\\ one.jpg");
    EXPECT_EQ(FolderItem::FromShellPath(item.ShellPath()), item);
    EXPECT_EQ(FolderItem::FromURLPath(item.URLPath()), item);

    EXPECT_TRUE(FolderItem(QStringLiteral("/")).Parent().IsNil());
    EXPECT_EQ(FolderItem(QStringLiteral("/")).Child("etc").NativePath(), "/etc");
    // Child takes exactly one name. Empty text, dot steps and text with a slash give a nil item,
    // so a child can't lead out of its folder or skip a level.
    for (const char* bad : { "", ".", "..", "a/b" })
        EXPECT_TRUE(item.Child(bad).IsNil()) << bad;
    EXPECT_THROW(FolderItem().Name(), NilObjectException);
}

// A ".." is the parent of the folder reached so far as the kernel finds it, through a linked folder too; the letters
// stay where they name that folder, and a path whose steps before a ".." name no folder names nothing.
TEST(FolderItem, DotDotStepsAreReadAsTheFileSystemReadsThem)
{
    TestSupport::TempDir dir;
    // The expected paths are compared as text, so the root must hold no links of its own, which a
    // system's temporary folder may have.
    const QString root = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkpath("elsewhere/sub") && QDir(root).mkpath("here/plain"));
    writeFile(root + "/elsewhere/pic.jpg", "meant");
    writeFile(root + "/here/pic.jpg", "decoy");
    // The link makes here/link/.. mean elsewhere, the parent of the link's target. Merely striking
    // out "link/.." from the text would lead to here/pic.jpg, the decoy.
    ASSERT_TRUE(QFile::link(root + "/elsewhere/sub", root + "/here/link"));
    // The second case walks link to elsewhere/sub, then up to elsewhere, up to the root, and down
    // to here/pic.jpg. The paths through "missing" and through a file keep their text, since
    // shortening them would make them name an existing picture.
    const struct
    {
        QString given;
        QString path;
    } cases[] = {
        { root + "/here/link/../pic.jpg", root + "/elsewhere/pic.jpg" },
        { root + "/here/link/./../../here/pic.jpg", root + "/here/pic.jpg" },
        { root + "/here/plain/../pic.jpg", root + "/here/pic.jpg" },
        { root + "//here/./plain//", root + "/here/plain" },
        { root + "/here/missing/../pic.jpg", root + "/here/missing/../pic.jpg" },
        { root + "/here/pic.jpg/../pic.jpg", root + "/here/pic.jpg/../pic.jpg" },
        { "/../..", "/" },
    };
    for (const auto& c : cases) {
        const FolderItem item(c.given);
        EXPECT_EQ(item.NativePath(), c.path) << c.given.toStdString();
        // The untouched path given to the system is the yardstick: the item may exist only where
        // the system finds a file.
        EXPECT_EQ(item.Exists(), QFile::exists(c.given)) << c.given.toStdString();
    }
    EXPECT_EQ(readFile(FolderItem(root + "/here/link/../pic.jpg").NativePath()), "meant");
}

TEST(FolderItem, MoveNeverOverwrites)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("new"), "new");
    writeFile(dir.file("old"), "old");
    FolderItem source(dir.file("new"));
    source.MoveFileTo(FolderItem(dir.file("old")));
    EXPECT_EQ(source.LastErrorCode(), -48);
    EXPECT_EQ(readFile(dir.file("old")), "old");
    EXPECT_EQ(readFile(dir.file("new")), "new");

    // Into a folder: the file keeps its name there.
    QDir(dir.path()).mkdir("sub");
    // The refused move left the item naming the file "new", so the same object can be used again.
    source.MoveFileTo(FolderItem(dir.file("sub")));
    EXPECT_EQ(source.LastErrorCode(), 0);
    EXPECT_EQ(readFile(dir.file("sub/new")), "new");
    // The item keeps its old path after a move; it does not follow the file to sub/new.
    EXPECT_FALSE(source.Exists());

    // The file itself exists here; what is missing is the folder "nowhere" that should receive it.
    FolderItem missing(dir.file("sub/new"));
    missing.MoveFileTo(FolderItem(dir.file("nowhere/x")));
    EXPECT_EQ(missing.LastErrorCode(), 100);
}

TEST(FolderItem, MoveAcrossFileSystemsGoesThroughAHiddenCopy)
{
    TestSupport::TempDir dir;
    QDir(dir.path()).mkdir("out");
    writeFile(dir.file("temp"), "pixels");
    {
        // EXDEV is what rename reports between two file systems. Only paths containing this file's
        // path fail, so a rename inside "out" still works.
        Fault crossDevice(FolderItemFaults::Step::Rename, EXDEV, dir.file("temp"));
        FolderItem temp(dir.file("temp"));
        temp.MoveFileTo(FolderItem(dir.file("out/result")));
        EXPECT_EQ(temp.LastErrorCode(), 0);
    }
    EXPECT_EQ(readFile(dir.file("out/result")), "pixels");
    EXPECT_FALSE(QFile::exists(dir.file("temp")));
    // The listing includes hidden entries, so a copy left behind under a temporary name would show
    // up here.
    EXPECT_EQ(entries(dir.file("out")), QStringList { "result" });
}

TEST(FolderItem, AFailedMoveAcrossFileSystemsLeavesBothSidesAsTheyWere)
{
    // Runs once towards a free name and once over an existing file, since the second has old
    // contents to lose.
    for (const bool replace : { false, true }) {
        TestSupport::TempDir dir;
        QDir(dir.path()).mkdir("out");
        writeFile(dir.file("temp"), "new pixels");
        if (replace)
            writeFile(dir.file("out/result"), "old pixels");
        Fault crossDevice(FolderItemFaults::Step::Rename, EXDEV, dir.file("temp"));
        // With no path given this fault hits every write step. Other steps pass on to the earlier
        // fault, so the rename fails first and the copy made in its place then runs out of space.
        Fault diskFull(FolderItemFaults::Step::Write, ENOSPC);
        FolderItem temp(dir.file("temp"));
        if (replace) {
            temp.MoveFileOver(FolderItem(dir.file("out/result")));
        } else {
            temp.MoveFileTo(FolderItem(dir.file("out/result")));
        }
        EXPECT_EQ(temp.LastErrorCode(), -34);
        EXPECT_EQ(readFile(dir.file("temp")), "new pixels");
        // Neither a partial result nor a hidden copy may remain: the folder is empty, or holds
        // just the old file.
        EXPECT_EQ(entries(dir.file("out")), replace ? QStringList { "result" } : QStringList());
        if (replace) {
            EXPECT_EQ(readFile(dir.file("out/result")), "old pixels");
        }
    }
}

TEST(FolderItem, MoveOverReplacesAFileButNeverAFolder)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("temp"), "new");
    writeFile(dir.file("dest"), "old");
    FolderItem temp(dir.file("temp"));
    temp.MoveFileOver(FolderItem(dir.file("dest")));
    EXPECT_EQ(temp.LastErrorCode(), 0);
    EXPECT_EQ(readFile(dir.file("dest")), "new");
    EXPECT_FALSE(temp.Exists());

    QDir(dir.path()).mkpath("folder/inner");
    writeFile(dir.file("temp2"), "new");
    FolderItem temp2(dir.file("temp2"));
    // MoveFileTo would put the file inside this folder; MoveFileOver treats the folder as the
    // thing to replace and must refuse. Only a non-zero code is required, not a particular one.
    temp2.MoveFileOver(FolderItem(dir.file("folder")));
    EXPECT_NE(temp2.LastErrorCode(), 0);
    EXPECT_TRUE(QFileInfo(dir.file("folder/inner")).isDir());
    EXPECT_TRUE(temp2.Exists());
}

TEST(FolderItem, CopyDeleteAndAttributes)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("a.txt"), "abc");
    FolderItem a(dir.file("a.txt"));
    // New files commonly get 0644, so finding 0640 on the copy further down shows that the
    // permissions were carried over.
    a.SetPermissions(0640);
    EXPECT_EQ(a.Permissions(), 0640);
    EXPECT_EQ(a.Length(), 3);
    EXPECT_TRUE(a.IsRegularFile());
    EXPECT_FALSE(a.Owner().isEmpty());

    FolderItem sub(dir.file("sub"));
    sub.CreateAsFolder();
    EXPECT_TRUE(sub.Directory());
    a.CopyFileTo(sub);
    EXPECT_EQ(a.LastErrorCode(), 0);
    EXPECT_EQ(readFile(dir.file("sub/a.txt")), "abc");
    EXPECT_EQ(FolderItem(dir.file("sub/a.txt")).Permissions(), 0640);
    a.CopyFileTo(sub); // never over an existing file
    EXPECT_EQ(a.LastErrorCode(), -48);

    sub.Delete(); // a folder with contents stays
    EXPECT_EQ(sub.LastErrorCode(), 104);
    EXPECT_TRUE(sub.Exists());
    EXPECT_EQ(sub.Children().size(), 1);
}

TEST(FolderItem, SaveInfoFindsAFileRenamedInItsFolder)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("before.jpg"), "x");
    // Taken before the rename, so the data holds the old name and the file must be recognised by
    // something else.
    const QByteArray info = FolderItem(dir.file("before.jpg")).GetSaveInfo();
    ASSERT_TRUE(QFile::rename(dir.file("before.jpg"), dir.file("after.jpg")));
    EXPECT_EQ(FolderItem::GetRelative(info).Name(), "after.jpg");
    // Another file now at the old name is not the one recorded; neighbours are passed over.
    writeFile(dir.file("before.jpg"), "y");
    // Gives the search many wrong candidates in the same folder.
    for (int i = 0; i < 50; ++i)
        writeFile(dir.file(QString("other%1.jpg").arg(i)), "z");
    EXPECT_EQ(FolderItem::GetRelative(info).Name(), "after.jpg");
    ASSERT_TRUE(QFile::remove(dir.file("after.jpg")));
    EXPECT_EQ(FolderItem::GetRelative(info).Name(), "before.jpg"); // gone: the recorded path
    EXPECT_TRUE(FolderItem::GetRelative("garbage").IsNil());
}
