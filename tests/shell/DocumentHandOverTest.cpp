#include "shell/DocumentHandOver.h"

#include "HandOverFolder.h"
#include "platform/NamedMutex.h"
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

// Starts the server, each file it is handed added to `received`.
bool listenRecording(DocumentHandOver& server, QStringList& received)
{
    server.Open = [&received](const QList<FolderItem>& items) {
        for (const FolderItem& item : items)
            received << item.NativePath();
    };
    return server.Listen();
}

TEST(DocumentHandOver, PathsArriveInOrderBadMessagesAreDroppedAndNoFilesIsAReopen)
{
    TestSupport::TempDir dir;
    const SharedFolder folder = PrivateHandOverFolder(dir);
    DocumentHandOver server(folder, kHandOverSocket);
    QStringList received;
    ASSERT_TRUE(listenRecording(server, received));

    // A message that claims more than the limit is cut off; one that is not a path list is refused, and so is one
    // whose counts claim more than it holds (a list of 0xFFFFFFFF names, a name of 0x7FFFFFFF bytes).
    const QByteArray bads[] = { QByteArray("\xff\xff\xff\xff", 4), QByteArray("\0\0\0\3abc", 7),
        QByteArray("\0\0\0\x0c\xff\xff\xff\xff\0\0\0\0\0\0\0\0", 16),
        QByteArray("\0\0\0\x0c\0\0\0\1\x7f\xff\xff\xff"
                   "abcd",
            16) };
    for (const QByteArray& bad : bads) {
        QLocalSocket raw;
        raw.connectToServer(dir.file(kHandOverSocket));
        ASSERT_TRUE(raw.waitForConnected(TestSupport::kHangGuardMs));
        raw.write(bad);
        raw.flush();
        EXPECT_TRUE(GuiTestKit::WaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }));
    }
    EXPECT_TRUE(received.isEmpty());

    // The sender blocks until answered, so it runs on a thread of its own while this one serves.
    const QStringList paths { QStringLiteral("/tmp/one two.jpg"), QStringLiteral("/tmp/ü.png"),
        QStringLiteral("/tmp") };
    auto sent = std::async(std::launch::async, [&] { return DocumentHandOver::Send(*folder, kHandOverSocket, paths); });
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return received.size() == 3; }));
    EXPECT_EQ(sent.get(), DocumentHandOver::Answer::Taken);
    EXPECT_EQ(received, paths);

    // A launch that names no files asks the running instance to show itself again.
    int reopened = 0;
    server.Reopen = [&] { ++reopened; };
    auto reopen = std::async(std::launch::async, [&] { return DocumentHandOver::Send(*folder, kHandOverSocket, {}); });
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return reopened == 1; }));
    EXPECT_EQ(reopen.get(), DocumentHandOver::Answer::Taken);
    EXPECT_EQ(received, paths);
}

TEST(DocumentHandOver, SendWithoutARunningInstanceGivesUp)
{
    TestSupport::TempDir dir;
    EXPECT_EQ(DocumentHandOver::Send(*PrivateHandOverFolder(dir), kHandOverSocket, { QStringLiteral("/tmp/a") }, 200),
        DocumentHandOver::Answer::NotListening);
}

// The folder of the lock and the socket is given to another folder after it was checked, as another user can where
// the parent folder lets others rename its entries: the lock, the socket and the files still go to the folder that
// was checked, and a launch that finds another user's folder at the name now hands it nothing.
TEST(DocumentHandOver, TheLockAndTheSocketStayInTheFolderThatWasChecked)
{
    TestSupport::TempDir dir;
    const QString checked = dir.file(QStringLiteral("runtime"));
    const QString moved = dir.file(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkdir(checked));
    ASSERT_EQ(::chmod(QFile::encodeName(checked).constData(), 0700), 0);
    const auto folder = std::make_shared<OpenedFolder>(checked);
    ASSERT_TRUE(folder->IsPrivate());
    ASSERT_TRUE(QDir().rename(checked, moved));
    ASSERT_TRUE(QDir().mkdir(checked));
    if (OtherUsersInstance::IsAnotherUser()) {
        ASSERT_EQ(
            ::chown(QFile::encodeName(checked).constData(), OtherUsersInstance::kNobody, OtherUsersInstance::kNoGroup),
            0);
    }

    NamedMutex lock(QStringLiteral("Tarnwick 2"), folder);
    ASSERT_TRUE(lock.TryEnter());
    DocumentHandOver server(folder, kHandOverSocket);
    QStringList received;
    ASSERT_TRUE(listenRecording(server, received));
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("/Tarnwick 2.lock")));
    EXPECT_TRUE(QFileInfo::exists(moved + u'/' + kHandOverSocket));
    EXPECT_TRUE(QDir(checked).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));

    auto sent = std::async(
        std::launch::async, [&] { return DocumentHandOver::Send(*folder, kHandOverSocket, { "/tmp/a" }); });
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(sent.get(), DocumentHandOver::Answer::Taken);
    EXPECT_EQ(received, QStringList { QStringLiteral("/tmp/a") });
    if (OtherUsersInstance::IsAnotherUser()) {
        const OpenedFolder taken(checked);
        EXPECT_FALSE(taken.IsPrivate());
        EXPECT_NE(DocumentHandOver::Send(taken, kHandOverSocket, { "/tmp/b" }, 200), DocumentHandOver::Answer::Taken);
    }
}

// Another user's socket takes no files: not in a folder others may write, nor in a private folder where it was put
// before the folder was closed; the launch hangs up before it sends a byte. (The folder is outside the sandbox, which
// only this user may enter.)
TEST(DocumentHandOver, NothingIsHandedToAnotherUsersSocket)
{
    if (!OtherUsersInstance::IsAnotherUser())
        GTEST_SKIP() << "this test cannot run a process as another user";
    QByteArray shared = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarnwick-handover-XXXXXX"));
    ASSERT_NE(::mkdtemp(shared.data()), nullptr);
    const QString folder = QFile::decodeName(shared);
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    const QString record = QFile::decodeName(shared) + QStringLiteral("-received");
    {
        OtherUsersInstance other(folder, QStringLiteral("Tarnwick 2"), record);
        ASSERT_TRUE(other.Ready());
        EXPECT_NE(DocumentHandOver::Send(OpenedFolder(folder), QStringLiteral("Tarnwick 2.socket"), { "/tmp/a" }),
            DocumentHandOver::Answer::Taken);
        ASSERT_EQ(::chmod(shared.constData(), 0700), 0);
        const OpenedFolder closed(folder);
        ASSERT_TRUE(closed.IsPrivate());
        EXPECT_NE(DocumentHandOver::Send(closed, QStringLiteral("Tarnwick 2.socket"), { "/tmp/a" }, 2000),
            DocumentHandOver::Answer::Taken);
    }
    EXPECT_EQ(QFileInfo(record).size(), 0);
    QFile::remove(record);
    TestSupport::RemoveTree(folder);
}

} // namespace
