/*
 * Checks the arithmetic that brings a saved placement back onto the screens, and the timed restore
 * that applies it to a window. The first tests pass plain screen and window records, so no real
 * screen is involved. The last one runs restores on shown windows under a clock moved by hand, and
 * counts how often each window reports its end.
 */
#include "ui/windows/WindowPlacement.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowVBK.h"

#include <gtest/gtest.h>

using namespace WindowPlacement;

namespace {

// Each screen is its whole area followed by its free area; here the top 22 rows are taken.
const QList<Screen> kOneScreen = { { QRect(0, 0, 1440, 900), QRect(0, 22, 1440, 878) } };
const QList<Screen> kSideBySide = { { QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040) },
    { QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024) } };
// Qt's largest widget size, used as "no maximum".
constexpr int kMax = 16777215;

// The window record starts with its present left and width, followed by the minimum and maximum
// sizes. moveLeftNow stays empty unless the window has to be moved at once, before the saved
// values apply.
struct PlanCase
{
    const char* name;
    QList<Screen> screens;
    QStringList saved; // top, left, width, height
    Window window;
    QRect expected; // left, top, width, height after correction
    std::optional<int> moveLeftNow = std::nullopt;
};

TEST(WindowPlacement, SavedTextsAreCorrectedOntoTheScreens)
{
    const Window plain { 100, 400, 200, 150, kMax, kMax };
    // The highest allowed top is 22 + 22 = 44 and the lowest 900 - 22 = 878. To the right, 1440 -
    // 10 = 1430 keeps 10 pixels in view. To the left, 10 - 400 = -390 goes by the window's present
    // width, while moving it now to 10 - 600 = -590 goes by the saved one. Over two screens the
    // limits add up: 1920 + 1280 = 3200 wide and 1080 + 1024 - 44 = 2060 high.
    const PlanCase cases[] = {
        { "fits", kOneScreen, { "120", "80", "600", "400" }, plain, QRect(80, 120, 600, 400) },
        { "top above the menu bar", kOneScreen, { "0", "80", "600", "400" }, plain, QRect(80, 44, 600, 400) },
        { "top below every screen", kOneScreen, { "5000", "80", "600", "400" }, plain, QRect(80, 878, 600, 400) },
        { "far left keeps 10 pixels", kOneScreen, { "120", "-5000", "600", "400" }, plain, QRect(-390, 120, 600, 400) },
        { "screen gone on the right", kOneScreen, { "120", "2500", "600", "400" }, plain, QRect(1430, 120, 600, 400) },
        { "below the minimum", kOneScreen, { "120", "80", "50", "40" }, plain, QRect(80, 120, 200, 150) },
        { "above the maximum", kOneScreen, { "120", "80", "900", "700" }, { 100, 400, 200, 150, 800, 600 },
            QRect(80, 120, 800, 600) },
        { "larger than every screen", kSideBySide, { "120", "80", "9000", "9000" }, plain,
            QRect(80, 120, 3200, 1080 + 1024 - 44) },
        { "second of two screens", kSideBySide, { "100", "2000", "800", "600" }, plain, QRect(2000, 100, 800, 600) },
        { "garbage texts", kOneScreen, { "abc", "x", "wide", "-50" }, plain, QRect(0, 44, 200, 150) },
        { "window already far left", kOneScreen, { "120", "80", "600", "400" }, { -700, 400, 200, 150, kMax, kMax },
            QRect(80, 120, 600, 400), -590 },
    };
    for (const PlanCase& c : cases) {
        const Plan plan = PlanFromStrings(c.saved[0], c.saved[1], c.saved[2], c.saved[3], c.screens, 22, 22, c.window);
        // The saved texts run top, left; QRect takes left first.
        const QRect got(plan.dims.Left, plan.dims.Top, plan.dims.Width, plan.dims.Height);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(plan.moveLeftNow, c.moveLeftNow) << c.name;
        // The flags tell that a text was given, not that it was usable: they are set for the
        // garbage texts as well.
        EXPECT_TRUE(plan.dims.TopSet && plan.dims.LeftSet && plan.dims.WidthSet && plan.dims.HeightSet) << c.name;
        EXPECT_NE(ScreenIndex(got, c.screens), -1) << c.name << ": placed off every screen";
    }
}

TEST(WindowPlacement, EmptyTextsSetNoFlagAndSizeFollowsTheMinimum)
{
    const Plan plan = PlanFromStrings({}, {}, {}, {}, kOneScreen, 22, 22, { 100, 400, 200, 150, kMax, kMax });
    EXPECT_FALSE(plan.dims.TopSet || plan.dims.LeftSet || plan.dims.WidthSet || plan.dims.HeightSet);
    // Even with no saved size the plan carries a usable one, the window's minimum.
    EXPECT_EQ(plan.dims.Width, 200);
    EXPECT_EQ(plan.dims.Height, 150);
}

TEST(WindowPlacement, CentringAndScreenIndex)
{
    // Across, (1440 - 600) / 2 = 420. Down, 456 rows remain between the top limit of 44 and the
    // screen's end at 900; a third of them, 152, goes above the window: 44 + 152 = 196.
    EXPECT_EQ(CenterTopLeft(kOneScreen, 600, 400, 22, 22), QPoint(420, 196));
    // Never above the available area.
    EXPECT_EQ(CenterTopLeft(kOneScreen, 600, 2000, 22, 22).y(), 44);

    EXPECT_EQ(ScreenIndex(QRect(2000, 100, 800, 600), kSideBySide), 1);
    EXPECT_EQ(ScreenIndex(QRect(1920 - 700, 100, 1000, 600), kSideBySide), 0); // 70 % on the first
    EXPECT_EQ(ScreenIndex(QRect(1920 - 300, 100, 1000, 600), kSideBySide), 1); // 70 % on the second
    EXPECT_EQ(ScreenIndex(QRect(-3000, 100, 800, 600), kSideBySide), -1);
    EXPECT_EQ(ScreenIndex(QRect(0, 0, 800, 600), kOneScreen), 0);
}

// A question or report of a window: centred over it, and moved no further than it takes to lie in the free area.
TEST(WindowPlacement, CentredOverAWindowWithinTheFreeArea)
{
    // The area ends at x = 1280 and y = 900, which gives the limits 1280 - 602 = 678 and 900 - 375
    // = 525. With room, the place is 314 + (652 - 602) / 2 = 339 and 129 + (641 - 375) / 2 = 262.
    const QRect area(0, 22, 1280, 878);
    const QSize log(602, 375);
    const struct
    {
        const char* name;
        QRect over;
        QSize frame;
        QPoint expected;
    } cases[] = {
        { "room all round", QRect(314, 129, 652, 641), log, QPoint(339, 262) },
        { "window low on the screen", QRect(314, 700, 652, 641), log, QPoint(339, 525) },
        { "window off the right and the top", QRect(1000, -300, 652, 641), log, QPoint(678, 22) },
        { "larger than the area", QRect(100, 100, 300, 200), QSize(2000, 1000), QPoint(0, 22) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredOver(c.over, c.frame, area), c.expected) << c.name;
}

// With refuseWidth set, the window never reaches a restored width, so its restore can end only by
// running out of time.
class PlacedWindow : public WindowVBK
{
public:
    int completions = 0;
    bool refuseWidth = false;
    void SetWidth(int value) override
    {
        if (!refuseWidth)
            WindowVBK::SetWidth(value);
    }

protected:
    void PositioningComplete() override { ++completions; }
};

TEST(WindowPlacement, RestoreEndsWhenReachedOrAfterFiveSecondsButNotAfterClosing)
{
    // Declared first so that it outlives the windows; it lets the five seconds pass without
    // waiting for them.
    GuiTestKit::ManualClock clock;
    PlacedWindow reached;
    reached.setMinimumSize(100, 100);
    GuiTestKit::ShowAndWait(&reached);
    reached.PositionWindowStrVBK("120", "80", "300", "200");
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return reached.completions == 1; }));
    EXPECT_EQ(reached.size(), QSize(300, 200));

    PlacedWindow stuck;
    stuck.refuseWidth = true;
    GuiTestKit::ShowAndWait(&stuck);
    // Empty texts leave the other values alone; 50 more than the present width is a goal this
    // window cannot reach.
    stuck.PositionWindowStrVBK("", "", QString::number(stuck.width() + 50), "");
    // A wait started later that ends at its first poll shows that the stuck one has polled too.
    const auto pollOnce = [&] {
        const int before = reached.completions;
        // With nothing to reach, the restore ends at its first poll. A failed ASSERT leaves only
        // this lambda, not the test.
        reached.PositionWindowStrVBK("", "", "", "");
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return reached.completions == before + 1; }));
    };
    pollOnce();
    EXPECT_EQ(stuck.completions, 0);
    // The time limit ends the restore although the width was never reached.
    clock.AdvanceMilliseconds(5000);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return stuck.completions == 1; }));

    stuck.PositionWindowStrVBK("", "", QString::number(stuck.width() + 50), "");
    stuck.close();
    clock.AdvanceMilliseconds(5000);
    // Gives a wait left over from the closed window its chance to report before the count is
    // checked.
    pollOnce();
    EXPECT_EQ(stuck.completions, 1);
}

} // namespace
