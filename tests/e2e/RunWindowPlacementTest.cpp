// Where the windows open under a window manager: on a screen with room, where the manager puts them; the first error
// log wholly on the screen, the name question over the main window that asked it, wherever that window is.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

using namespace E2E;

namespace {

const QPoint kFormatTab(315, 312); // main window, in its content's coordinates

// openbox puts a window it places on an empty screen in the screen's middle.
::testing::AssertionResult WhereTheManagerPutsIt(WindowManagerView& places, const QString& window)
{
    const QPoint offCentre = places.Framed(window).center() - places.Screen().center();
    if (offCentre.manhattanLength() <= 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window was moved from the middle of the screen, where the window "
                                            "manager put it, by "
                                         << offCentre.x() << ", " << offCentre.y();
}

} // namespace

// The program handles what the window manager tells a window as it places it (its frame) before a page turns or a tab
// is chosen; the window is still where the manager put it after that.
TEST_F(ProgramEndToEnd, OnAScreenWithRoomTheWindowsStayWhereTheWindowManagerPutsThem)
{
    Start({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
    WindowManagerView places(desk().Display());
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    ASSERT_TRUE(desk().KeyChanging(setup, QStringLiteral("Return")));
    EXPECT_TRUE(WhereTheManagerPutsIt(places, setup)) << "the setup assistant";
    const QString main = FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    ASSERT_FALSE(main.isEmpty());
    const QPoint tab = InMain(main, kFormatTab);
    ASSERT_TRUE(desk().ClickChanging(main, tab.x(), tab.y())) << "no Format tab";
    EXPECT_TRUE(WhereTheManagerPutsIt(places, main)) << "the main window";
    Quit(main);
}

TEST_F(ProgramEndToEnd, TheRunsWindowsOpenOnTheScreenOverTheirMainWindow)
{
    const QString photo = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString gone = MakePhoto(QStringLiteral("gone.jpg"), Qt::darkRed);
    const QString main = StartFirstTime({ photo, gone });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never added";
    QFile::remove(gone);
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    WindowManagerView places(desk().Display());

    // The first error log of the session.
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString log = desk().WaitWindow(kErrorLog);
    ASSERT_FALSE(log.isEmpty()) << "no error log";
    EXPECT_TRUE(places.Screen().contains(places.Framed(log)))
        << "the error log lies off the screen: " << places.Framed(log).bottom() << " below its top";
    desk().Close(log);
    ASSERT_TRUE(desk().WaitNoWindow(kErrorLog));

    // The main window taken towards the screen's top left corner: the question about the output written opens over
    // it, not in the middle of the screen.
    const QRect where = places.Framed(main);
    places.Move(main, 40, 40);
    ASSERT_TRUE(Desktop::WaitFor([&] { return places.Framed(main) != where; })) << "the main window does not move";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    const QPoint offCentre = places.Framed(question).center() - places.Framed(main).center();
    EXPECT_LE(offCentre.manhattanLength(), 4)
        << "the question is not over its window: " << offCentre.x() << ", " << offCentre.y() << " off its centre";
    desk().Activate(question);
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion));
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    Quit(main);
}
