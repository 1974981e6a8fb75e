// Windows fitted to a screen too small for them, at double scale, as a person meets them: the fit and the window
// manager settle at once on a window within the screen, and the control that has the focus is in view, so that a key
// acts on what the person sees.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

using namespace E2E;

namespace {

class FittedAtDoubleScale : public ProgramEndToEnd
{
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        ProgramScaleFactor = QStringLiteral("2");
    }

    // The main window, once the setup assistant is through by Return.
    QString MainBySetup()
    {
        Start({});
        const QString setup = desk().WaitWindow(kSetup);
        EXPECT_FALSE(setup.isEmpty()) << "no setup assistant";
        return FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    }

    // Once the window, frame and all, is within the screen and shows the same picture at several looks in a row.
    ::testing::AssertionResult SettlesOnScreen(WindowManagerView& places, const QString& window)
    {
        const QRect screen = places.Screen();
        if (!Desktop::WaitFor([&] { return screen.contains(places.Framed(window)); }))
            return ::testing::AssertionFailure() << "the window's frame never lies within the screen";
        if (!desk().WaitStill(window, QRect(QPoint(0, 0), places.Size(window))))
            return ::testing::AssertionFailure() << "the window never settles";
        const QRect framed = places.Framed(window);
        if (!screen.contains(framed))
            return ::testing::AssertionFailure()
                << "settled, the window's frame " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                << framed.height() << " is not within the screen " << screen.width() << "x" << screen.height();
        return ::testing::AssertionSuccess();
    }
};

// The main window needs a little more height than the room its frame leaves with a resize handle, and a little less
// than the room without one.
class TallNarrowScreen : public FittedAtDoubleScale
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop(QSize(1200, 1288)); }
};

class VgaScreen : public FittedAtDoubleScale
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop(QSize(640, 480)); }
};

} // namespace

TEST_F(TallNarrowScreen, TheMainWindowSettlesWithinTheScreenAndStays)
{
    const QString main = MainBySetup();
    ASSERT_FALSE(main.isEmpty());
    WindowManagerView places(desk().Display());
    ASSERT_TRUE(SettlesOnScreen(places, main));
    const QRect settled = places.Framed(main);
    // Settled for good: a later look finds it as it was.
    EXPECT_TRUE(SettlesOnScreen(places, main));
    EXPECT_EQ(places.Framed(main), settled) << "the settled main window changed";
    Quit(main);
}

TEST_F(VgaScreen, PreferencesShowsTheControlThatHasTheFocus)
{
    const QString main = MainBySetup();
    ASSERT_FALSE(main.isEmpty());
    WindowManagerView places(desk().Display());
    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    const QString preferences = desk().WaitWindow(kPreferences);
    ASSERT_FALSE(preferences.isEmpty()) << "ctrl+, shows no Preferences";
    ASSERT_TRUE(SettlesOnScreen(places, preferences));
    // The check box "Remember destination" has the focus: Space ticks it where the person sees it.
    EXPECT_TRUE(desk().KeyChanging(preferences, QStringLiteral("space"))) << "Space ticks a check box out of view";
    // Tab comes round to the check box again, and leaves it in view.
    desk().Key(QStringLiteral("Tab"));
    ASSERT_TRUE(desk().WaitStill(preferences, QRect(QPoint(0, 0), places.Size(preferences))));
    // It marks the focus there, in the pane below the toolbar (64 points high).
    const QRect pane(0, 2 * 64, places.Size(preferences).width(), 2 * 54);
    EXPECT_TRUE(desk().FocusInto(preferences, pane)) << "the check box that has the focus shows no focus mark";
    EXPECT_TRUE(desk().KeyChanging(preferences, QStringLiteral("space")))
        << "after Tab, Space ticks a check box out of view";
    desk().Close(preferences);
    ASSERT_TRUE(desk().WaitNoWindow(kPreferences));
    Quit(main);
}

// The program's watch of the frames a window manager tells belongs to its application and that application's
// connection: a later application in the same process hears the frames told to its own windows.
TEST(FrameExtents, EachApplicationHearsTheFramesToldToItsWindows)
{
    Desktop desk(QSize(800, 600));
    ASSERT_TRUE(desk.Ready());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desk.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(TARNWICK_FRAME_EXTENTS_CHILD), QStringList {});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(TestSupport::kHangGuardMs)) << "the child does not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "10: the first application heard no frame; 11: the second one heard none";
}
