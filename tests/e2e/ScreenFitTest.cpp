// The windows on a screen too small for them, at double scale: each lies wholly on the screen, its frame included, and
// every control of it can be reached. On a screen 1000 pixels high the main window gives its preview up and shows
// Start Processing at once; on one 800 high its content scrolls, and Tab brings Start Processing into view.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

using namespace E2E;

namespace {

constexpr int kScale = 2;

// A point or an area of a window in its own points, as the screen's pixels.
int px(int points)
{
    return points * kScale;
}

class DoubleScaleScreen : public ProgramEndToEnd
{
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        ProgramScaleFactor = QString::number(kScale);
    }

    void ExpectStartProcessingShowsTheFolderChooser(WindowManagerView& places, const QString& main)
    {
        const QPoint at = InMain(main, MainContent::kStartProcessing, kScale);
        desk().Click(main, at.x(), at.y());
        const QString chooser = desk().WaitWindow(kDestination);
        ASSERT_FALSE(chooser.isEmpty()) << "Start Processing shows no folder chooser";
        EXPECT_TRUE(places.OnScreen(chooser)) << "the folder chooser";
        desk().Activate(chooser);
        desk().Key(QStringLiteral("Escape"));
        ASSERT_TRUE(desk().WaitNoWindow(kDestination));
    }
};

class HalfHighScreen : public DoubleScaleScreen
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop(QSize(1600, 1000)); }
};

class LowScreen : public DoubleScaleScreen
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop(QSize(1600, 800)); }
};

} // namespace

TEST_F(HalfHighScreen, EveryWindowFitsTheScreenAndStartProcessingIsWithinReach)
{
    Start({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
    WindowManagerView places(desk().Display());
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    EXPECT_TRUE(places.OnScreen(setup));
    // On to the Additional page, where the debugging options are turned on: Preferences then has its tallest pane.
    ASSERT_TRUE(desk().KeyChanging(setup, QStringLiteral("Return")));
    ASSERT_TRUE(desk().KeyChanging(setup, QStringLiteral("Return")));
    ASSERT_TRUE(desk().ClickChanging(setup, px(200), px(59))) << "no debugging check box";
    const QString main = FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    ASSERT_FALSE(main.isEmpty());

    ASSERT_TRUE(places.OnScreen(main));
    ASSERT_NO_FATAL_FAILURE(ExpectStartProcessingShowsTheFolderChooser(places, main));

    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    const QString preferences = desk().WaitWindow(kPreferences);
    ASSERT_FALSE(preferences.isEmpty()) << "ctrl+, shows no Preferences";
    EXPECT_TRUE(places.OnScreen(preferences));
    // Its toolbar's Debug button, wherever the captions' font puts it.
    QPoint debug;
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return !(debug = desk().Find(preferences, Picture(QStringLiteral("picToolbarDebug"), kScale))).isNull();
    })) << "Preferences shows no Debug button";
    desk().Click(preferences, debug.x(), debug.y());
    ASSERT_FALSE(desk().WaitWindow(QStringLiteral("^Debug$")).isEmpty()) << "no Debug pane";
    // The window grows to the pane in steps.
    ASSERT_TRUE(desk().WaitStill(preferences, places.Screen())) << "the Preferences window never settles";
    EXPECT_TRUE(places.OnScreen(preferences));
    desk().Close(preferences);
    ASSERT_TRUE(desk().WaitNoWindow(QStringLiteral("^Debug$")));

    // Help > About Tarnwick, the last item but one of the last menu: the menu bar's first menu, then one to the left.
    ASSERT_TRUE(desk().KeyChanging(main, QStringLiteral("alt+f"))) << "no File menu";
    desk().Key(QStringLiteral("Left"));
    desk().Key(QStringLiteral("Up"));
    desk().Key(QStringLiteral("Up"));
    desk().Key(QStringLiteral("Return"));
    const QString about = desk().WaitWindow(QStringLiteral("^Tarnwick 2$"));
    ASSERT_FALSE(about.isEmpty()) << "no About window";
    EXPECT_TRUE(places.OnScreen(about));
    desk().Close(about);
    ASSERT_TRUE(desk().WaitNoWindow(QStringLiteral("^Tarnwick 2$")));
    Quit(main);
}

// A window manager frames a window anew without moving it (a resize handle once the window may be resized, a
// thicker title bar): the program's windows are told the frame, and the main window shrinks to keep it on the screen.
TEST_F(HalfHighScreen, AFrameToldAnewFitsTheMainWindowAgain)
{
    Start({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
    WindowManagerView places(desk().Display());
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    const QString main = FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(places.OnScreen(main));

    const QMargins thick(px(1), px(40), px(1), px(40));
    places.SetFrame(main, thick);
    const int room = places.Screen().height() - thick.top() - thick.bottom();
    EXPECT_TRUE(Desktop::WaitFor([&] { return places.Size(main).height() <= room; }))
        << "the main window is still " << places.Size(main).height() << " pixels high, with room for " << room;
    Quit(main);
}

TEST_F(LowScreen, TheWindowsScrollWhereShrinkingIsNotEnoughAndTabBringsStartProcessingIntoView)
{
    Start({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
    WindowManagerView places(desk().Display());
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    ASSERT_TRUE(places.OnScreen(setup));
    const QString main = FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(places.OnScreen(main));

    // Scrolled to the end, Start Processing shows at the window's bottom.
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, MainContent::kStartProcessingArea, kScale)))
        << "Tab never brings Start Processing into view";
    ASSERT_NO_FATAL_FAILURE(ExpectStartProcessingShowsTheFolderChooser(places, main));
    Quit(main);
}
