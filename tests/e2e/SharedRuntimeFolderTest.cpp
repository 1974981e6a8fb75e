// The folders that hold the single-instance lock, its socket and the temporary files, where others may write or have
// been first: another user's lock and socket are not the program's own running instance, the files a launch names
// go to no one else, and the program starts whatever the shared folders hold.
#include "ProgramEndToEnd.h"

#include "support/OtherUsersInstance.h"

#include <cstdlib>

using namespace E2E;

namespace {

const QString kCrashReport = QStringLiteral("Crash Report$");

// A folder outside the account's own (which only this user may enter), so that another user reaches it.
QString sharedFolder(mode_t mode)
{
    QByteArray shared = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarnwick-shared-XXXXXX"));
    if (!::mkdtemp(shared.data()) || ::chmod(shared.constData(), mode) != 0)
        return {};
    return QFile::decodeName(shared);
}

} // namespace

TEST_F(ProgramEndToEnd, AnotherUsersInstanceInASharedRuntimeFolderIsNotTheProgramsOwn)
{
    const QString base = sharedFolder(0755);
    ASSERT_FALSE(base.isEmpty());
    const QString folder = base + QStringLiteral("/ww");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString record = base + QStringLiteral("/received");
    {
        OtherUsersInstance other(folder, QStringLiteral("Tarnwick 2"), record);
        ASSERT_TRUE(other.Ready()) << "the other user's instance does not start";
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);

        ASSERT_NO_FATAL_FAILURE(Start({ MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen) }));
        EXPECT_TRUE(
            Desktop::WaitFor([&] { return m_program.state() == QProcess::NotRunning || desk().HasWindow(kSetup); }));
        EXPECT_TRUE(desk().HasWindow(kSetup)) << "the program did not start (exit code " << m_program.exitCode() << ")";
        QFile received(record);
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_EQ(received.size(), 0) << "the other user's socket was handed the launch's files";
        EXPECT_TRUE(QFile::exists(m_account.file(QStringLiteral("state/com.velbrooksw.Tarnwick/Tarnwick 2.lock"))))
            << "the program's lock is not in its own folder";
    }
    TestSupport::RemoveTree(base);
}

// No runtime folder of the user's alone, and a temporary folder that cannot be used: missing, read-only, or holding
// the program's folder name made first by another user, as any user can in a shared /tmp. The program starts, with
// its lock and socket in its state folder in the home folder, and a second launch hands its file over to it there.
TEST_F(ProgramEndToEnd, TheProgramStartsWhateverTheTemporaryAndRuntimeFoldersHold)
{
    const QString shared = sharedFolder(01777);
    ASSERT_FALSE(shared.isEmpty());
    struct Case
    {
        const char* what;
        QString runtime; // null: unset
        std::function<QString()> temporary;
        bool asAnotherUser = false; // needs root; a read-only folder binds everyone but root
    };
    const QString uid = QString::number(::geteuid());
    const Case cases[] = {
        { "no runtime folder, no temporary folder", QString(),
            [&] { return m_account.file(QStringLiteral("no-such-folder")); } },
        { "a shared runtime folder, the temporary name taken by another user", shared,
            [&] {
                const QString tmp = m_account.file(QStringLiteral("tmp-taken"));
                const QString taken = tmp + QStringLiteral("/com.velbrooksw.Tarnwick-") + uid;
                QDir().mkpath(taken);
                ::chmod(QFile::encodeName(tmp).constData(), 01777);
                ::chmod(QFile::encodeName(taken).constData(), 0700);
                EXPECT_EQ(::chown(QFile::encodeName(taken).constData(), OtherUsersInstance::kNobody,
                              OtherUsersInstance::kNoGroup),
                    0);
                return tmp;
            },
            true },
        { "no runtime folder, a read-only temporary folder", QString(),
            [&] {
                const QString tmp = m_account.file(QStringLiteral("tmp-read-only"));
                QDir().mkpath(tmp);
                ::chmod(QFile::encodeName(tmp).constData(), 0555);
                return tmp;
            } },
    };
    const QString photo = MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen);
    for (const Case& c : cases) {
        if (c.asAnotherUser != OtherUsersInstance::IsAnotherUser())
            continue;
        SCOPED_TRACE(c.what);
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime);
        ProgramEnvironment.insert(QStringLiteral("TMPDIR"), c.temporary());
        ASSERT_NO_FATAL_FAILURE(Start({ photo }));
        EXPECT_TRUE(Desktop::WaitFor([&] {
            return m_program.state() == QProcess::NotRunning || desk().HasWindow(kSetup)
                || desk().HasWindow(kCrashReport);
        }));
        EXPECT_FALSE(desk().HasWindow(kCrashReport)) << "the program shows a crash report";
        ASSERT_TRUE(desk().HasWindow(kSetup)) << "the program did not start";
        EXPECT_TRUE(QFile::exists(m_account.file(QStringLiteral("state/com.velbrooksw.Tarnwick/Tarnwick 2.lock"))));

        QProcess second;
        second.setProcessEnvironment(m_program.processEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(TARNWICK_PROGRAM), { photo });
        EXPECT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
        EXPECT_EQ(second.exitCode(), 0);
        m_program.kill();
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs));
        ASSERT_TRUE(desk().WaitNoWindow(kSetup));
    }
    TestSupport::RemoveTree(shared);
}
