// The program's plain message boxes, as a person meets them on the screen.
#include "ProgramEndToEnd.h"

using namespace E2E;

namespace {

// A message box has no title of its own: the desktop names it after the program.
const QString kMessage = QStringLiteral("^Tarnwick 2$");

} // namespace

// On a machine where nothing can open a web address, the link says so and shows the address to copy, and the
// assistant goes on once the message is answered.
TEST_F(ProgramEndToEnd, ALinkNothingCanOpenIsToldWithItsAddress)
{
    ProgramSearchPath = m_account.file(QStringLiteral("no-programs"));
    QDir().mkpath(ProgramSearchPath);
    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    desk().Click(setup, kSupportLink[0], kSupportLink[1]);
    const QString message = desk().WaitWindow(kMessage);
    ASSERT_FALSE(message.isEmpty()) << "the support link shows nothing";

    desk().Activate(message);
    desk().Key(QStringLiteral("ctrl+c"));
    QString copied;
    EXPECT_TRUE(Desktop::WaitFor([&] {
        copied = desk().Clipboard();
        return copied.contains(QStringLiteral("The address could not be opened."))
            && copied.contains(QStringLiteral("/support/"));
    })) << "the message copies: "
        << copied.toStdString();

    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kMessage)) << "Return does not answer the message";
    EXPECT_TRUE(desk().IsVisible(setup));
    EXPECT_FALSE(FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); }).isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}
