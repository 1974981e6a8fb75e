/*
 * Judges real folders, links, files and owners, made in a temporary folder, as places for the lock
 * and the socket. The first test puts each case both to OpenedFolder and, through XDG_RUNTIME_DIR,
 * to NamedMutex::RuntimeFolder, so that the verdict and what follows from it are checked side by
 * side. The other two cover a lock file with a foreign owner and a folder renamed after it was
 * opened. What needs a change of owner runs only as root, so an ordinary user's run covers less.
 */
#include "platform/PrivateFolder.h"
#include "platform/NamedMutex.h"
#include "platform/SystemLog.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Needs only to differ from root, under whom the cases that use it run; it is given as the group
// too.
constexpr uid_t kNobody = 65534;

// Uses chmod because the umask does not trim its mode, as it would one given at creation. A failed
// ASSERT returns from this helper only: the caller goes on, with the failure recorded.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

} // namespace

// Only a folder of the user's own that no one else may enter holds the lock and the socket: any other that
// XDG_RUNTIME_DIR names is passed over for the program's own folder.
TEST(PrivateFolder, OnlyTheUsersOwnClosedFolderServesAsTheRuntimeFolder)
{
    TestSupport::TempDir dir;
    struct Case
    {
        const char* what;
        std::function<QString(const QString& path)> make;
        FolderPrivacy privacy;
        // Set for the case that gives its folder away with chown, which an ordinary user may not
        // do.
        bool needsRoot = false;
    };
    const Case cases[] = {
        { "the user's own, 0700",
            [](const QString& p) {
                QDir().mkdir(p), setMode(p, 0700);
                return p;
            },
            FolderPrivacy::Private },
        { "shared, 1777",
            [](const QString& p) {
                // The sticky bit limits who may delete entries, not who may enter, so 1777 is
                // judged like 0777.
                QDir().mkdir(p), setMode(p, 01777);
                return p;
            },
            FolderPrivacy::OpenToOthers },
        { "open, 0777",
            [](const QString& p) {
                QDir().mkdir(p), setMode(p, 0777);
                return p;
            },
            FolderPrivacy::OpenToOthers },
        { "readable, 0755",
            [](const QString& p) {
                QDir().mkdir(p), setMode(p, 0755);
                return p;
            },
            FolderPrivacy::OpenToOthers },
        { "a link to a 0700 folder",
            [](const QString& p) {
                // The target alone would be judged Private, so NotUsable can come only from the
                // link itself.
                QDir().mkdir(p + "-target"), setMode(p + "-target", 0700);
                QFile::link(p + "-target", p);
                return p;
            },
            FolderPrivacy::NotUsable },
        { "a file",
            [](const QString& p) {
                QFile(p).open(QIODevice::WriteOnly);
                return p;
            },
            FolderPrivacy::NotUsable },
        { "missing", [](const QString& p) { return p; }, FolderPrivacy::NotUsable },
        { "another user's, 0700",
            [](const QString& p) {
                QDir().mkdir(p), setMode(p, 0700);
                // EXPECT rather than ASSERT, since this lambda returns a value and ASSERT needs a
                // void function.
                EXPECT_EQ(::chown(QFile::encodeName(p).constData(), kNobody, kNobody), 0);
                return p;
            },
            FolderPrivacy::NotUsable, true },
    };
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    const ScopedSystemLog quiet([](const QString&) {});
    int index = 0;
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        // A fresh name per case (f0, f1, ...) keeps a case from meeting what an earlier one made.
        const QString folder = c.make(dir.file(QStringLiteral("f%1").arg(index++)));
        EXPECT_EQ(OpenedFolder(folder).Privacy(), c.privacy) << c.what;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        // OpenToOthers must give null just as NotUsable does: a folder the variable names is taken
        // only when it is already Private.
        EXPECT_EQ(NamedMutex::RuntimeFolder() != nullptr, c.privacy == FolderPrivacy::Private) << c.what;
    }
    qputenv("XDG_RUNTIME_DIR", before);
}

// A lock file another user made is no running instance of this user's, held or not; the lock is not entered.
TEST(PrivateFolder, ALockFileOfAnotherUserIsNotEntered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TestSupport::TempDir dir;
    // Closes the folder to others first, so that the refusal below comes from the lock file's
    // owner and not from the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    NamedMutex mutex(QStringLiteral("Tarnwick 2"), std::make_shared<OpenedFolder>(dir.path()));
    {
        // The inner scope closes the file again, leaving a lock that exists but that nobody holds.
        QFile lock(mutex.LockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(QFile::encodeName(mutex.LockPath()).constData(), kNobody, kNobody), 0);
    EXPECT_FALSE(mutex.TryEnter());
    // TryEnter's false does not say why; this ties the refusal to the opening of the file.
    EXPECT_TRUE(mutex.OpenFailed());
    EXPECT_FALSE(mutex.Held());
}

// A folder judged through its descriptor stays the folder the files go to, though its name is given to another
// folder between the check and the use.
TEST(PrivateFolder, WhatWasCheckedIsWhereTheEntryIsMade)
{
    TestSupport::TempDir dir;
    const QString checked = dir.file(QStringLiteral("checked"));
    const QString moved = dir.file(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkdir(checked));
    setMode(checked, 0755);
    OpenedFolder folder(checked);
    ASSERT_EQ(folder.Privacy(), FolderPrivacy::OpenToOthers);
    ASSERT_TRUE(folder.MakePrivate());

    // After the swap the name leads to a new, empty folder, while the descriptor still refers to
    // the one now called "moved". An EntryPath built from the remembered name would put the entry
    // in the wrong one.
    ASSERT_TRUE(QDir().rename(checked, moved));
    ASSERT_TRUE(QDir().mkdir(checked));
    QFile entry(QFile::decodeName(folder.EntryPath("entry")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.close();
    EXPECT_TRUE(QFile::exists(moved + QStringLiteral("/entry")));
    EXPECT_FALSE(QFile::exists(checked + QStringLiteral("/entry")));
    // A folder that could not be opened has no descriptor, which reads as -1.
    EXPECT_EQ(OpenedFolder(dir.file(QStringLiteral("no-such"))).Descriptor(), -1);
}
