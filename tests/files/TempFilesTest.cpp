/*
 * Checks how temporary files are named, created and put in place of a destination, and which error
 * codes and texts failing file operations give the user. The tests work on real folders made by
 * TempDir, with ScopedTmpDir making such a folder the system's temporary one. GetTempFolderItemVBK
 * hands out an item inside a private subfolder, and ApplyTempFile or PlaceTempFileVBK then moves
 * its content to the destination. Rename errors are injected with Fault, and a Reports object
 * gathers what was logged and what was shown, so it has to exist before the call under test.
 */
#include "files/FolderItemExtension_TempFiles.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"

#include "platform/FolderItemTestFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace FolderItemExtension;
using namespace FolderItemTestFiles;

namespace {

// The mask keeps the special bits as well as the nine permission bits, so a stray sticky bit would
// fail a comparison with 0700. A path that cannot be examined gives -1, which no real mode equals.
int mode(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

TEST(TempFiles, NamesAreFreshAndPrivate)
{
    // The first argument decides whether the file itself is made. With false only the name is
    // reserved for the caller, but the private folder around it already exists, so its mode can be
    // checked.
    TestSupport::TempDir system;
    ScopedTmpDir tmp(system.path());
    const FolderItem free = GetTempFolderItemVBK(false, "");
    ASSERT_FALSE(free.IsNil());
    EXPECT_TRUE(QRegularExpression("^VBKTemp-[a-z0-9]{20}$").match(free.Name()).hasMatch())
        << free.Name().toStdString();
    EXPECT_FALSE(free.Exists());
    // Two steps up: from the item to the private folder, then to the folder that ScopedTmpDir set.
    EXPECT_EQ(free.Parent().Parent().NativePath(), system.path());
    EXPECT_EQ(mode(free.Parent().NativePath()), 0700);

    const FolderItem text = GetTempFolderItemVBK(true, ".txt");
    ASSERT_FALSE(text.IsNil());
    // The prefix has 8 characters, the random part 20 and ".txt" 4, which makes 32.
    EXPECT_EQ(text.Name().size(), 32);
    EXPECT_TRUE(text.Name().endsWith(".txt"));
    EXPECT_TRUE(text.Exists());
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(mode(text.NativePath()), 0600);
}

TEST(TempFiles, ADrawThatIsAlwaysTakenEndsAfterBoundedTries)
{
    TestSupport::TempDir system;
    ScopedTmpDir tmp(system.path());
    // The fixed random source lives only inside the lambda. The braces of the pair evaluate left
    // to right, so the creating call takes the name first, and the second call then draws that
    // same name again and again. It has to give up with a nil item instead of looping forever.
    const auto [first, second] = [] {
        const ScopedTempNameRandom alwaysTheSame([](int, int) { return 0; });
        return std::pair { GetTempFolderItemVBK(true, ""), GetTempFolderItemVBK(false, "") };
    }();
    ASSERT_FALSE(first.IsNil());
    // A draw of 0 picks the letter 'a', so twenty draws give twenty of them.
    EXPECT_EQ(first.Name(), "VBKTemp-" + QString(20, 'a'));
    EXPECT_TRUE(second.IsNil());
}

TEST(TempFiles, AnUnusableTemporaryFolderGivesNil)
{
    TestSupport::TempDir system;
    {
        ScopedTmpDir tmp(system.file("missing"));
        EXPECT_TRUE(GetTempFolderItemVBK(false, "").IsNil());
    }
    // A link planted at the private folder's name is not followed.
    QDir(system.path()).mkdir("elsewhere");
    // The name ends in the effective user id, so the link stands exactly where the private folder
    // is looked for. The empty listing below shows that nothing was created through it.
    ASSERT_TRUE(
        QFile::link(system.file("elsewhere"), system.file("com.velbrooksw.Tarnwick-" + QString::number(::geteuid()))));
    ScopedTmpDir tmp(system.path());
    EXPECT_TRUE(GetTempFolderItemVBK(true, "").IsNil());
    EXPECT_TRUE(entries(system.file("elsewhere")).isEmpty());
}

TEST(TempFiles, ApplyReplacesTheDestinationAndKeepsItsPermissions)
{
    TestSupport::TempDir dir;
    // When existed is false no destination is made and oldMode is unused. The result must then
    // have the default mode, not the 0600 of the temporary file.
    struct Case
    {
        bool existed;
        int oldMode;
        int newMode;
    };
    const Case cases[] = {
        { false, 0, FolderItem::DefaultFileMode() }, { true, 0640, 0640 },
        { true, 0, 0600 }, // permissions 0 (none could be read) are not carried over: the temporary file's stay
    };
    for (const Case& c : cases) {
        // A successful apply moves the temporary file away, so each round writes it anew.
        writeFile(dir.file("temp"), "new");
        ::chmod(QFile::encodeName(dir.file("temp")).constData(), 0600);
        // Without this the destination of the previous round, with its permissions, would still be
        // there for the next case.
        QFile::remove(dir.file("dest"));
        if (c.existed) {
            writeFile(dir.file("dest"), "old");
            ::chmod(QFile::encodeName(dir.file("dest")).constData(), c.oldMode);
        }
        FolderItem temp(dir.file("temp"));
        FolderItem dest(dir.file("dest"));
        Reports reports;
        EXPECT_TRUE(ApplyTempFile(temp, dest, false));
        EXPECT_EQ(readFile(dir.file("dest")), "new");
        EXPECT_EQ(mode(dir.file("dest")), c.newMode) << c.oldMode;
        EXPECT_FALSE(QFile::exists(dir.file("temp")));
        // The exact listing also rules out a backup or half-written file beside the destination.
        EXPECT_EQ(entries(dir.path()), QStringList { "dest" });
        EXPECT_TRUE(reports.shown.isEmpty());
    }
}

// The user reads why the file could not be put in place: each system error in its own words.
TEST(TempFiles, ApplyFailuresReportOnceAndKeepTheOldDestination)
{
    struct Case
    {
        int error;
        const char* reason;
    };
    const Case cases[] = {
        { ENOSPC, "No space left on disk (Code -34).\n\nThe destination disk was full." },
        { EACCES, "AccessDenied (Code 102).\n\nAccess was denied." },
        { EBUSY, "FileInUse (Code 104).\n\nThe file is in use." },
        { EIO, "Unknown File System Error (Code -5)." },
    };
    for (const Case& c : cases) {
        // The silent flag only chooses the channel: the same text goes to the log when it is true
        // and to a message when it is false.
        for (const bool silent : { true, false }) {
            TestSupport::TempDir dir;
            writeFile(dir.file("temp"), "new");
            writeFile(dir.file("dest"), "old");
            FolderItem temp(dir.file("temp"));
            FolderItem dest(dir.file("dest"));
            Reports reports;
            bool ok;
            {
                // The block ends the fault before the checks below look at the files.
                Fault fault(FolderItemFaults::Step::Rename, c.error, "/temp");
                ok = ApplyTempFile(temp, dest, silent);
            }
            EXPECT_FALSE(ok) << c.error;
            const QStringList& report = silent ? reports.logged : reports.shown;
            ASSERT_EQ(report.size(), 1) << c.error;
            EXPECT_EQ(report[0],
                "Failed to copy temporary file to destination file.\n\n" + QString(c.reason)
                    + "\n\nFrom: " + dir.file("temp") + "\nTo: " + dir.file("dest"));
            EXPECT_TRUE((silent ? reports.shown : reports.logged).isEmpty());
            EXPECT_EQ(readFile(dir.file("dest")), "old") << c.error;
            EXPECT_TRUE(QFile::exists(dir.file("temp"))) << "the caller still has its file";
            EXPECT_EQ(entries(dir.path()), (QStringList { "dest", "temp" }));
        }
    }
}

TEST(TempFiles, ApplyRefusesMissingReferencesAndNeverReplacesAFolder)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("temp"), "new");
    // The inner folder keeps "folder" from being empty, so a plain removal cannot succeed and a
    // recursive one would be noticed at the end.
    QDir(dir.path()).mkpath("folder/inner");
    FolderItem temp(dir.file("temp"));
    FolderItem nil;
    FolderItem folder(dir.file("folder"));
    Reports reports;
    // The order of these three calls fixes the indexes used below: nil destination, nil source,
    // then a folder as destination.
    EXPECT_FALSE(ApplyTempFile(temp, nil, true));
    EXPECT_FALSE(ApplyTempFile(nil, folder, true));
    EXPECT_FALSE(ApplyTempFile(temp, folder, true));
    ASSERT_EQ(reports.logged.size(), 3);
    EXPECT_EQ(reports.logged[0], "The destination location could not be found.");
    EXPECT_EQ(reports.logged[1], "The source file could not be found.");
    EXPECT_TRUE(reports.logged[2].startsWith("Failed to delete pre-existing destination file.\n\n"));
    EXPECT_TRUE(reports.logged[2].endsWith("\n\n" + dir.file("folder")));
    EXPECT_TRUE(QFileInfo(dir.file("folder/inner")).isDir());
}

TEST(TempFiles, PlacingAnOutputNeverOverwritesUnlessReplacing)
{
    TestSupport::TempDir system;
    ScopedTmpDir tmp(system.path());
    TestSupport::TempDir out;
    // The file gets mode 0604, which differs from the 0600 of a temporary file. The last checks
    // can therefore tell that the replaced file's own permissions were kept.
    writeFile(out.file("taken.jpg"), "old");
    ::chmod(QFile::encodeName(out.file("taken.jpg")).constData(), 0604);

    FolderItem temp = GetTempFolderItemVBK(true, "");
    writeFile(temp.NativePath(), "new");
    EXPECT_FALSE(PlaceTempFileVBK(temp, FolderItem(out.file("taken.jpg")), false));
    // The destination is passed as an unnamed object, so the caller learns the reason from the
    // temporary item.
    EXPECT_EQ(temp.LastErrorCode(), -48);
    EXPECT_EQ(readFile(out.file("taken.jpg")), "old");

    QDir(out.path()).mkdir("folder.jpg");
    EXPECT_FALSE(PlaceTempFileVBK(temp, FolderItem(out.file("folder.jpg")), false));
    // A move aimed at a folder must not drop the file inside it.
    EXPECT_TRUE(entries(out.file("folder.jpg")).isEmpty());

    // The same temporary item is used again: the two refusals before must have left it in place.
    EXPECT_TRUE(PlaceTempFileVBK(temp, FolderItem(out.file("fresh.jpg")), false));
    EXPECT_EQ(mode(out.file("fresh.jpg")), FolderItem::DefaultFileMode());

    FolderItem second = GetTempFolderItemVBK(true, "");
    writeFile(second.NativePath(), "newer");
    EXPECT_TRUE(PlaceTempFileVBK(second, FolderItem(out.file("taken.jpg")), true));
    EXPECT_EQ(readFile(out.file("taken.jpg")), "newer");
    EXPECT_EQ(mode(out.file("taken.jpg")), 0604);
    EXPECT_FALSE(second.Exists());
}

TEST(TempFiles, RealFailuresGiveTheUserTheirCause)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("photo.jpg"), "jpeg");
    QDir(dir.path()).mkpath("locked");
    ::chmod(QFile::encodeName(dir.file("locked")).constData(), 0500);
    QDir(dir.path()).mkpath("album/day one");
    const bool root = ::geteuid() == 0; // no permission stops root

    // Each row names one operation on one item, and the error code is read from that item
    // afterwards, for a move from the source and not from the destination.
    enum class Op { Delete, CreateFolder, MoveToGone };
    struct Case
    {
        const char* what;
        Op op;
        QString name;
        int code;
        const char* title;
        bool needsNonRoot = false;
    };
    // The name of 300 characters is over the usual limit of 255 bytes for one path component.
    // "photo.jpg/out" runs through a file, and "album" still contains "day one".
    const Case cases[] = {
        { "a missing file", Op::Delete, "gone.jpg", 101, "FileNotFound (Code 101)." },
        { "a folder the user may not write in", Op::CreateFolder, "locked/out", 102, "AccessDenied (Code 102).", true },
        { "a file where a folder is expected", Op::CreateFolder, "photo.jpg/out", 101, "FileNotFound (Code 101)." },
        { "a name too long", Op::CreateFolder, QString(300, u'a'), 105, "InvalidName (Code 105)." },
        { "a folder that still holds another", Op::Delete, "album", 104, "FileInUse (Code 104)." },
        { "a move into a missing folder", Op::MoveToGone, "photo.jpg", 100, "DestDoesNotExistError (Code 100)." },
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && root)
            continue;
        SCOPED_TRACE(c.what);
        FolderItem item(dir.file(c.name));
        if (c.op == Op::Delete)
            item.Delete();
        else if (c.op == Op::CreateFolder)
            item.CreateAsFolder();
        else
            item.MoveFileTo(FolderItem(dir.file("gone/" + c.name)));
        EXPECT_EQ(item.LastErrorCode(), c.code);
        // With true the text is only the title line, without the explanation that the reports of a
        // failed apply add after it.
        EXPECT_EQ(RetrieveFolderItemErrMsg(item.LastErrorCode(), true), c.title);
    }
    EXPECT_TRUE(QFile::exists(dir.file("photo.jpg"))) << "a failed move leaves the file";
    EXPECT_TRUE(QFile::exists(dir.file("album/day one")));
}
