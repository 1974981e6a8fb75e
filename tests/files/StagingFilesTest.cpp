#include "files/StagingFiles.h"
#include "files/FolderItemExtension_TempFiles.h"

#include "platform/DescriptorPath.h"
#include "platform/FolderItemTestFiles.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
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

    FolderItem staging = GetTempFileBesideVBK(FolderItem(dir.file("out.jpg")));
    ::close(otherWriter);
    ASSERT_FALSE(staging.IsNil());
    QStringList expected = kept + QStringList { folderNamed, linkNamed };
    if (!DescriptorPath::Is(staging.NativePath()))
        expected << staging.Name();
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(readFile(outside.file("target")), "not ours");
    DiscardTempFileVBK(staging);
}

// An output's file, nameless where the file system allows it or hidden and locked where it does not, is held while
// it is written and let go of the moment it is in place or removed: nothing of the folder stays open (the drive can
// be unmounted, a removed file's space comes back). A taken name refuses the file, which stays held for another try.
TEST(StagingFiles, AStagingFileIsHeldOnlyUntilItIsPlacedOrDiscarded)
{
    enum class End { Placed, Replaced, Discarded };
    for (const bool nameless : { true, false }) {
        for (const End end : { End::Placed, End::Replaced, End::Discarded }) {
            const std::string label = std::string(nameless ? "nameless " : "named ") + char('0' + int(end));
            TestSupport::TempDir dir;
            writeFile(dir.file("taken.jpg"), "old");
            const FolderItem destination(dir.file(end == End::Placed ? "out.jpg" : "taken.jpg"));
            std::optional<Fault> noNameless;
            if (!nameless) // a file system that makes no nameless files
                noNameless.emplace(FolderItemFaults::Step::Create, EOPNOTSUPP, dir.path());
            FolderItem staging = GetTempFileBesideVBK(destination);
            ASSERT_FALSE(staging.IsNil()) << label;
            ASSERT_EQ(DescriptorPath::Is(staging.NativePath()), nameless) << label;
            if (!nameless) {
                EXPECT_TRUE(QRegularExpression("^\\.VBKTemp-[a-z0-9]{20}$").match(staging.Name()).hasMatch());
                EXPECT_FALSE(lockIsFree(staging.NativePath())) << label;
            }
            EXPECT_EQ(RemoveAbandonedStagingFiles(destination.Parent()), 0) << label;
            writeFile(staging.NativePath(), "new");
            EXPECT_EQ(openIn(dir.path()).size(), 1) << label;

            QStringList expected { "taken.jpg" };
            switch (end) {
            case End::Placed:
                EXPECT_FALSE(PlaceTempFileVBK(staging, FolderItem(dir.file("taken.jpg")), false)) << label;
                EXPECT_EQ(staging.LastErrorCode(), FolderItem::ErrorCodeFromErrno(EEXIST)) << label;
                EXPECT_EQ(openIn(dir.path()).size(), 1) << "a refused file was let go: " << label;
                ASSERT_TRUE(PlaceTempFileVBK(staging, destination, false)) << label;
                EXPECT_EQ(readFile(destination.NativePath()), "new") << label;
                expected = QStringList { "out.jpg", "taken.jpg" };
                break;
            case End::Replaced:
                ASSERT_TRUE(PlaceTempFileVBK(staging, destination, true)) << label;
                EXPECT_EQ(readFile(destination.NativePath()), "new") << label;
                break;
            case End::Discarded:
                DiscardTempFileVBK(staging);
                EXPECT_EQ(readFile(destination.NativePath()), "old") << label;
                break;
            }
            EXPECT_TRUE(openIn(dir.path()).isEmpty()) << label << " " << qPrintable(openIn(dir.path()).join(' '));
            EXPECT_EQ(entries(dir.path()), expected) << label << " " << qPrintable(entries(dir.path()).join(' '));
        }
    }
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
    TestSupport::ChildProcess held(writer); // killed and reaped however the test ends
    ::close(ready[1]);
    char made = 0;
    pollfd word { ready[0], POLLIN, 0 };
    ASSERT_EQ(::poll(&word, 1, TestSupport::kHangGuardMs), 1) << "the writer never says whether it made its file";
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(made, '1');

    EXPECT_EQ(RemoveAbandonedStagingFiles(FolderItem(dir.path())), 0);
    EXPECT_TRUE(QFile::exists(path));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_TRUE(held.Wait(status, "the killed writer"));
    EXPECT_EQ(RemoveAbandonedStagingFiles(FolderItem(dir.path())), 1);
    EXPECT_FALSE(QFile::exists(path));
}

// A file the disk could not keep (its flush fails, as on a network file system or a failing drive) replaces nothing,
// whichever way it was made: the older file keeps its bytes, the failure is the system's, and the file is removed
// with nothing left of it.
TEST(StagingFiles, AFlushThatFailsReplacesNothing)
{
    enum class Kind { Nameless, Named, Plain };
    for (const Kind kind : { Kind::Nameless, Kind::Named, Kind::Plain }) {
        const std::string label = "kind " + std::to_string(int(kind));
        TestSupport::TempDir dir;
        writeFile(dir.file("taken.jpg"), "old");
        const FolderItem destination(dir.file("taken.jpg"));
        std::optional<Fault> noNameless;
        if (kind == Kind::Named)
            noNameless.emplace(FolderItemFaults::Step::Create, EOPNOTSUPP, dir.path());
        FolderItem temporary = kind == Kind::Plain ? FolderItem(dir.file("plain")) : GetTempFileBesideVBK(destination);
        ASSERT_FALSE(temporary.IsNil()) << label;
        writeFile(temporary.NativePath(), "new");
        {
            const Fault failingFlush(FolderItemFaults::Step::Sync, EIO);
            EXPECT_FALSE(PlaceTempFileVBK(temporary, destination, true)) << label;
        }
        EXPECT_EQ(temporary.LastErrorCode(), FolderItem::ErrorCodeFromErrno(EIO)) << label;
        EXPECT_EQ(temporary.LastErrorReason(), "Input/output error") << label;
        EXPECT_EQ(readFile(destination.NativePath()), "old") << label;
        DiscardTempFileVBK(temporary);
        EXPECT_EQ(entries(dir.path()), QStringList { "taken.jpg" }) << label;
        EXPECT_TRUE(openIn(dir.path()).isEmpty()) << label;
    }
}
