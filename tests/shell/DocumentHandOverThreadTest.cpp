// The hand-over's own thread answers launches while the main thread is busy adding files.
#include "shell/DocumentHandOver.h"

#include "HandOverFolder.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

// Launches at once while the program is still busy with the files of the first: each hears at once that its files
// were taken, though the program adds them only afterwards, each launch's files together and once.
TEST(DocumentHandOver, LaunchesAtOnceAreAnsweredWhileTheProgramIsBusyWithAnEarlierOne)
{
    TestSupport::TempDir dir;
    const SharedFolder folder = PrivateHandOverFolder(dir);
    DocumentHandOver server(folder, kHandOverSocket);
    constexpr int kLaunches = 6;
    std::vector<std::future<bool>> later;
    QList<QStringList> received;
    bool allAnswered = false;
    server.Open = [&](const QList<FolderItem>& items) {
        received << QStringList();
        for (const FolderItem& item : items)
            received.back() << item.NativePath();
        if (received.size() > 1)
            return;
        // The main thread stays here, busy with the first launch's files, until every other launch has its answer.
        for (int launch = 1; launch < kLaunches; ++launch)
            later.push_back(std::async(std::launch::async, [&folder, launch] {
                return DocumentHandOver::Send(*folder, kHandOverSocket, { QStringLiteral("/tmp/%1-a").arg(launch) });
            }));
        allAnswered = true;
        for (std::future<bool>& answer : later)
            allAnswered = answer.get() && allAnswered;
    };
    ASSERT_TRUE(server.Listen());
    EXPECT_TRUE(
        DocumentHandOver::Send(*folder, kHandOverSocket, { QStringLiteral("/tmp/0-a"), QStringLiteral("/tmp/0-b") }));
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return received.size() == kLaunches; }));
    EXPECT_TRUE(allAnswered) << "a launch was told nothing while the program was busy";
    EXPECT_EQ(received.front(), (QStringList { QStringLiteral("/tmp/0-a"), QStringLiteral("/tmp/0-b") }));
    for (int launch = 1; launch < kLaunches; ++launch)
        EXPECT_EQ(received.count(QStringList { QStringLiteral("/tmp/%1-a").arg(launch) }), 1) << launch;
}
