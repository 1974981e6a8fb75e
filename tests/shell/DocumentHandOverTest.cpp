#include "shell/DocumentHandOver.h"

#include "support/gui/GuiTestKit.h"
#include "support/OtherUsersInstance.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(DocumentHandOver, PathsArriveInOrderBadMessagesAreDroppedAndNoFilesIsAReopen)
{
    TestSupport::TempDir dir;
    const QString socketPath = dir.file(QStringLiteral("hand-over.socket"));
    DocumentHandOver server(socketPath);
    QStringList received;
    server.Open = [&](const QList<FolderItem>& items) {
        for (const FolderItem& item : items)
            received << item.NativePath();
    };
    ASSERT_TRUE(server.Listen());

    // A message that claims more than the limit is cut off; one that is not a path list is refused, and so is one
    // whose counts claim more than it holds (a list of 0xFFFFFFFF names, a name of 0x7FFFFFFF bytes).
    const QByteArray bads[] = { QByteArray("\xff\xff\xff\xff", 4), QByteArray("\0\0\0\3abc", 7),
        QByteArray("\0\0\0\x0c\xff\xff\xff\xff\0\0\0\0\0\0\0\0", 16),
        QByteArray("\0\0\0\x0c\0\0\0\1\x7f\xff\xff\xff"
                   "abcd",
            16) };
    for (const QByteArray& bad : bads) {
        QLocalSocket raw;
        raw.connectToServer(socketPath);
        ASSERT_TRUE(raw.waitForConnected(TestSupport::kHangGuardMs));
        raw.write(bad);
        raw.flush();
        EXPECT_TRUE(GuiTestKit::WaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }));
    }
    EXPECT_TRUE(received.isEmpty());

    // The sender blocks until answered, so it runs on a thread of its own while this one serves.
    const QStringList paths { QStringLiteral("/tmp/one two.jpg"), QStringLiteral("/tmp/ü.png"),
        QStringLiteral("/tmp") };
    auto sent = std::async(std::launch::async, [&] { return DocumentHandOver::Send(socketPath, paths); });
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return received.size() == 3; }));
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(received, paths);

    // A launch that names no files asks the running instance to show itself again.
    int reopened = 0;
    server.Reopen = [&] { ++reopened; };
    auto reopen = std::async(std::launch::async, [&] { return DocumentHandOver::Send(socketPath, {}); });
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return reopened == 1; }));
    EXPECT_TRUE(reopen.get());
    EXPECT_EQ(received, paths);
}

TEST(DocumentHandOver, SendWithoutARunningInstanceGivesUp)
{
    TestSupport::TempDir dir;
    EXPECT_FALSE(DocumentHandOver::Send(dir.file(QStringLiteral("none.socket")), { QStringLiteral("/tmp/a") }, 200));
}

// Another user's socket at the name takes no files: the launch hangs up before it sends a byte. (The folder is
// outside the sandbox, which only this user may enter.)
TEST(DocumentHandOver, NothingIsHandedToAnotherUsersSocket)
{
    if (!OtherUsersInstance::IsAnotherUser())
        GTEST_SKIP() << "this test cannot run a process as another user";
    QByteArray shared = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarnwick-handover-XXXXXX"));
    ASSERT_NE(::mkdtemp(shared.data()), nullptr);
    const QString folder = QFile::decodeName(shared);
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    const QString record = folder + QStringLiteral("/received");
    {
        OtherUsersInstance other(folder, QStringLiteral("Tarnwick 2"), record);
        ASSERT_TRUE(other.Ready());
        EXPECT_FALSE(DocumentHandOver::Send(folder + QStringLiteral("/Tarnwick 2.socket"), { "/tmp/a.jpg" }, 2000));
    }
    EXPECT_EQ(QFileInfo(record).size(), 0);
    TestSupport::RemoveTree(folder);
}

} // namespace
