// A runtime folder that others may write, named in XDG_RUNTIME_DIR: another user's lock and socket in it are not the
// program's own running instance, and the files a launch names go to no one else.
#include "ProgramEndToEnd.h"

#include "support/OtherUsersInstance.h"

#include <cstdlib>

using namespace E2E;

// The folder lies outside the account's own (which only this user may enter), so that the other user reaches it.
TEST_F(ProgramEndToEnd, AnotherUsersInstanceInASharedRuntimeFolderIsNotTheProgramsOwn)
{
    QByteArray shared = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarnwick-shared-XXXXXX"));
    ASSERT_NE(::mkdtemp(shared.data()), nullptr);
    const QString base = QFile::decodeName(shared);
    const QString folder = base + QStringLiteral("/ww");
    ASSERT_EQ(::chmod(shared.constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString record = base + QStringLiteral("/received");
    {
        OtherUsersInstance other(folder, QStringLiteral("Tarnwick 2"), record);
        ASSERT_TRUE(other.Ready()) << "the other user's instance does not start";
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        // The program's own folder for its lock when the runtime folder is not fit, apart from other tests'.
        const QString temporary = m_account.file(QStringLiteral("tmp"));
        QDir().mkpath(temporary);
        ProgramEnvironment.insert(QStringLiteral("TMPDIR"), temporary);

        ASSERT_NO_FATAL_FAILURE(Start({ MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen) }));
        EXPECT_TRUE(
            Desktop::WaitFor([&] { return m_program.state() == QProcess::NotRunning || desk().HasWindow(kSetup); }));
        EXPECT_TRUE(desk().HasWindow(kSetup)) << "the program did not start (exit code " << m_program.exitCode() << ")";
        QFile received(record);
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_EQ(received.size(), 0) << "the other user's socket was handed the launch's files";
        EXPECT_TRUE(QFile::exists(temporary + QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid())
            + QStringLiteral("/Tarnwick 2.lock")))
            << "the program's lock is not in its own folder";
    }
    TestSupport::RemoveTree(base);
}
