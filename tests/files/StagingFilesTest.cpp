#include "files/StagingFiles.h"
#include "files/FolderItemExtension_TempFiles.h"

#include "platform/FolderItemTestFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FolderItemExtension;
using namespace FolderItemTestFiles;

namespace {

const QString kLeft = QStringLiteral(".VBKTemp-") + QString(20, u'k');

// Whether another writer could take the file's lock now (nobody holds it).
bool lockIsFree(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// What a killed run left is removed when the folder is next written into; what only looks like it, or what another
// writer holds, stays.
TEST(StagingFiles, AbandonedStagingFilesGoWhenTheFolderIsNextWrittenInto)
{
    TestSupport::TempDir dir;
    const QString held = QStringLiteral(".VBKTemp-") + QString(20, u'h');
    const QString folderNamed = QStringLiteral(".VBKTemp-") + QString(20, u'd');
    const QString linkNamed = QStringLiteral(".VBKTemp-") + QString(20, u'l');
    const QStringList kept = { QStringLiteral(".VBKMove-") + QString(20, u'm'), QStringLiteral(".VBKTemp-short"),
        QStringLiteral(".VBKTemp-") + QString(20, u'U'), QStringLiteral("VBKTemp-") + QString(20, u'v'),
        QStringLiteral("photo.jpg"), held };
    for (const QString& name : kept + QStringList { kLeft })
        writeFile(dir.file(name), "partial output");
    QDir(dir.path()).mkdir(folderNamed);
    TestSupport::TempDir outside;
    writeFile(outside.file("target"), "not ours");
    ASSERT_TRUE(QFile::link(outside.file("target"), dir.file(linkNamed)));
    // Another instance's file, still being written: its writer holds it.
    const int otherWriter = ::open(QFile::encodeName(dir.file(held)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(otherWriter, 0);
    ASSERT_EQ(::flock(otherWriter, LOCK_EX | LOCK_NB), 0);

    const FolderItem staging = GetTempFileBesideVBK(FolderItem(dir.file("out.jpg")));
    ::close(otherWriter);
    ASSERT_FALSE(staging.IsNil());
    QStringList expected = kept + QStringList { folderNamed, linkNamed, staging.Name() };
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(readFile(outside.file("target")), "not ours");
}

// The program's own file is held while it is written and let go once it has left its staging name, so that neither
// a sweep of its own nor another instance's takes it, and a long run keeps no descriptor per file.
TEST(StagingFiles, AFileIsHeldWhileWrittenAndLetGoOnceInPlace)
{
    TestSupport::TempDir dir;
    const FolderItem destination(dir.file("out.jpg"));
    FolderItem staging = GetTempFileBesideVBK(destination);
    ASSERT_FALSE(staging.IsNil());
    EXPECT_TRUE(QRegularExpression("^\\.VBKTemp-[a-z0-9]{20}$").match(staging.Name()).hasMatch());
    EXPECT_FALSE(lockIsFree(staging.NativePath()));
    EXPECT_EQ(RemoveAbandonedStagingFiles(destination.Parent()), 0);
    EXPECT_TRUE(staging.Exists());

    ASSERT_TRUE(PlaceTempFileVBK(staging, destination, false));
    const int before = openDescriptors();
    for (int i = 0; i < 50; ++i) {
        FolderItem next = GetTempFileBesideVBK(destination);
        ASSERT_FALSE(next.IsNil());
        if (i % 2)
            next.Delete();
        else
            ASSERT_TRUE(PlaceTempFileVBK(next, FolderItem(dir.file(QStringLiteral("out-%1.jpg").arg(i))), false));
    }
    EXPECT_LE(openDescriptors(), before + 1);
    EXPECT_TRUE(lockIsFree(destination.NativePath()));
}

// A writer in another process: its file stays while it lives, and goes once it was killed.
TEST(StagingFiles, AKilledWritersFileIsRemovedAndALiveOnesIsNot)
{
    TestSupport::TempDir dir;
    const QString path = dir.file(kLeft);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const char made = StagingFiles::CreateHeld(path) == 0 ? '1' : '0';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &made, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char made = 0;
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(made, '1');

    EXPECT_EQ(RemoveAbandonedStagingFiles(FolderItem(dir.path())), 0);
    EXPECT_TRUE(QFile::exists(path));
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    EXPECT_EQ(RemoveAbandonedStagingFiles(FolderItem(dir.path())), 1);
    EXPECT_FALSE(QFile::exists(path));
}
