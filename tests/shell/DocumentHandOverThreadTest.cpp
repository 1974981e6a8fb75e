// The hand-over's own thread reads launches while the main thread is busy; the main thread takes their files.
#include "shell/DocumentHandOver.h"

#include "HandOverFolder.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A launch's message as the socket carries it: its length, then the count and each name.
QByteArray message(const QStringList& paths)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint32(paths.size());
    for (const QString& path : paths)
        out << QFile::encodeName(path);
    QByteArray whole;
    QDataStream(&whole, QIODevice::WriteOnly) << quint32(payload.size());
    return whole + payload;
}

// A launch that has sent its message, its answers read without turning this thread's event loop.
std::unique_ptr<QLocalSocket> sent(const QString& socketPath, const QStringList& paths)
{
    auto launch = std::make_unique<QLocalSocket>();
    launch->connectToServer(socketPath);
    EXPECT_TRUE(launch->waitForConnected(TestSupport::kHangGuardMs));
    launch->write(message(paths));
    EXPECT_TRUE(launch->waitForBytesWritten(TestSupport::kHangGuardMs));
    return launch;
}

// The next byte the launch is answered, or nothing when its socket closes first.
QByteArray answer(QLocalSocket& launch)
{
    while (launch.bytesAvailable() < 1)
        if (!launch.waitForReadyRead(TestSupport::kHangGuardMs))
            return {};
    return launch.read(1);
}

} // namespace

// Launches at once while the main thread is busy: each hears at once that its message was read, and that its files
// were taken only once the main thread has them, each launch's together and in the order read. A quit before the main
// thread takes a launch's files closes its socket unanswered, and the files never arrive.
TEST(DocumentHandOver, LaunchesAreReadWhileTheProgramIsBusyAndTakenOnlyOnceTheFilesAreIn)
{
    TestSupport::TempDir dir;
    const SharedFolder folder = PrivateHandOverFolder(dir);
    auto server = std::make_unique<DocumentHandOver>(folder, kHandOverSocket);
    QList<QStringList> received;
    server->Open = [&](const QList<FolderItem>& items) {
        received << QStringList();
        for (const FolderItem& item : items)
            received.back() << item.NativePath();
    };
    ASSERT_TRUE(server->Listen());

    constexpr int kLaunches = 5;
    std::vector<std::unique_ptr<QLocalSocket>> launches;
    QList<QStringList> given;
    for (int launch = 0; launch < kLaunches; ++launch) {
        given << QStringList { QStringLiteral("/tmp/%1-a").arg(launch), QStringLiteral("/tmp/%1-b").arg(launch) };
        launches.push_back(sent(dir.file(kHandOverSocket), given.back()));
        EXPECT_EQ(answer(*launches.back()), "+") << "launch " << launch << " is not read while the program is busy";
    }
    EXPECT_TRUE(received.isEmpty());
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return received.size() == kLaunches; }));
    EXPECT_EQ(received, given);
    for (int launch = 0; launch < kLaunches; ++launch)
        EXPECT_EQ(answer(*launches[launch]), "1") << "launch " << launch << " is not told its files were taken";

    const std::unique_ptr<QLocalSocket> late = sent(dir.file(kHandOverSocket), { QStringLiteral("/tmp/late") });
    EXPECT_EQ(answer(*late), "+");
    server.reset();
    EXPECT_EQ(answer(*late), QByteArray()) << "a launch whose files were never taken is told they were";
    EXPECT_EQ(received.size(), kLaunches);
}
