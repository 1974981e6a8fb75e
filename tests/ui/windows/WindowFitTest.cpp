/*
 * Checks how a window too large for its screen is made to fit, first as plain arithmetic and then
 * on real windows. The arithmetic tests feed sizes and rectangles to the WindowFit functions and
 * compare the results with numbers worked out by hand. All but one of the window tests open on the
 * test run's small screen and ask for sizes or places derived from its free area, then look at the
 * frame, the content and the controls. A control whose parent is no longer the window shows that
 * the content has moved into a scrolled area.
 */
#include "ui/windows/WindowFit.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowControls.h"
#include "ui/windows/WindowVBK.h"

#include "graphics/Graphics.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace GuiTestKit;

namespace {

// A fixed bar thickness keeps the arithmetic tests independent of the style; the window test that
// needs a real one asks the style.
constexpr int kBar = 15;
// 2^24 - 1 = 16777215 is Qt's largest widget size and stands for "no upper limit".
constexpr int kLargest = (1 << 24) - 1;

// The three sizes in wanted are the minimum, the maximum and the size the window may shrink to.
// The last equals the minimum where the window cannot shrink.
struct FitCase
{
    const char* name;
    WindowFit::Limits wanted;
    QSize size;
    QSize room;
    WindowFit::Fitted expected;
};

TEST(WindowFit, LimitsBecomeTheRoomOnlyWhereTheMinimumDoesNotFit)
{
    const QSize any(kLargest, kLargest);
    // A height of 520 in a room of 489 needs a vertical bar, so the width grows from 540 to 540 +
    // 15 = 555. A window of 619 that may shrink to 485 stops at 489 without scrolling, but in a
    // room of 389 it scrolls. A bar can also use up the last room in the other direction: 590 + 15
    // = 605 exceeds 600, so the height ends at 600. A maximum of kLargest gets no bar added.
    const FitCase cases[] = {
        { "room for all", { { 400, 300 }, any, { 400, 300 } }, { 500, 350 }, { 800, 600 },
            { { 400, 300 }, any, { 500, 350 }, false } },
        { "larger than the room, its minimum not", { { 400, 300 }, any, { 400, 300 } }, { 900, 700 }, { 800, 600 },
            { { 400, 300 }, any, { 800, 600 }, false } },
        { "fixed and too high: scrolls, a bar wider", { { 540, 520 }, { 540, 520 }, { 540, 520 } }, { 540, 520 },
            { 800, 489 }, { { 540 + kBar, 489 }, { 540 + kBar, 489 }, { 540 + kBar, 489 }, true } },
        { "too high, shrinks as far as needed", { { 650, 619 }, any, { 650, 485 } }, { 650, 619 }, { 800, 489 },
            { { 650, 489 }, { kLargest, 489 }, { 650, 489 }, false } },
        { "too high even shrunk: scrolls", { { 650, 619 }, any, { 650, 485 } }, { 650, 619 }, { 800, 389 },
            { { 650 + kBar, 389 }, { kLargest, 389 }, { 650 + kBar, 389 }, true } },
        { "too wide and too high", { { 650, 619 }, any, { 650, 619 } }, { 650, 619 }, { 600, 400 },
            { { 600, 400 }, { 600, 400 }, { 600, 400 }, true } },
        { "too wide only: a bar higher", { { 900, 300 }, { 900, 300 }, { 900, 300 } }, { 900, 300 }, { 800, 600 },
            { { 800, 300 + kBar }, { 800, 300 + kBar }, { 800, 300 + kBar }, true } },
        { "a bar higher no longer fits", { { 900, 590 }, { 900, 590 }, { 900, 590 } }, { 900, 590 }, { 800, 600 },
            { { 800, 600 }, { 800, 600 }, { 800, 600 }, true } },
    };
    // The loop goes on after a mismatch, so the case's name in the message is what tells which one
    // failed.
    for (const FitCase& c : cases) {
        const WindowFit::Fitted got = WindowFit::Fit(c.wanted, c.size, c.room, kBar);
        EXPECT_EQ(got.minimum, c.expected.minimum) << c.name;
        EXPECT_EQ(got.maximum, c.expected.maximum) << c.name;
        EXPECT_EQ(got.size, c.expected.size) << c.name;
        EXPECT_EQ(got.scrolls, c.expected.scrolls) << c.name;
    }
}

TEST(WindowFit, ScrolledContentFillsTheAreaAndTakesTheBarsItNeeds)
{
    const QSize any(kLargest, kLargest);
    // The vertical bar takes 15 of the 555 and leaves 540, exactly what the content needs, so no
    // horizontal bar follows.
    WindowFit::Scrolled s = WindowFit::Scroll({ 555, 489 }, { 540, 520 }, { 540, 520 }, kBar);
    EXPECT_EQ(s.content, QSize(540, 520));
    EXPECT_TRUE(s.vertical);
    EXPECT_FALSE(s.horizontal);
    s = WindowFit::Scroll({ 700, 500 }, { 650, 400 }, any, kBar);
    EXPECT_EQ(s.content, QSize(700, 500)) << "a content with room fills the area";
    EXPECT_FALSE(s.vertical || s.horizontal);
    // 600 is less than 650, which brings the horizontal bar; that leaves 400 - 15 = 385, less than
    // 390, and so brings the vertical one.
    s = WindowFit::Scroll({ 600, 400 }, { 650, 390 }, any, kBar);
    EXPECT_TRUE(s.horizontal && s.vertical) << "the horizontal bar leaves too little height";
    EXPECT_EQ(s.content, QSize(650, 390));
}

TEST(WindowFit, WithinMovesAFrameOntoTheAreaKeepingItsTopLeftInView)
{
    // The area ends at x = 900 and y = 620. The second frame therefore moves to 900 - 400 = 500
    // and 620 - 300 = 320, while a frame larger than the area in both directions goes to its top
    // left corner.
    const QRect area(100, 20, 800, 600);
    EXPECT_EQ(WindowFit::Within(QRect(300, 200, 400, 300), area), QPoint(300, 200));
    EXPECT_EQ(WindowFit::Within(QRect(700, 500, 400, 300), area), QPoint(500, 320));
    EXPECT_EQ(WindowFit::Within(QRect(0, 0, 400, 300), area), QPoint(100, 20));
    EXPECT_EQ(WindowFit::Within(QRect(300, 200, 900, 700), area), QPoint(100, 20));
}

TEST(WindowFit, RevealScrollsAsLittleAsItTakesAndShowsALongControlFromItsStart)
{
    struct Case
    {
        const char* name;
        int start, length, offset, view, expected;
    };
    // With a margin of 10, a control ending at 170 in a view of 100 needs the offset 170 + 10 -
    // 100 = 80. A control of 90 leaves only 10 to spare, so each side gets 5 and the offset is 150
    // - 5 = 145. One longer than the view starts at 20 - 10 = 10 whatever the old offset was, and
    // 4 - 10 is raised to 0.
    const Case cases[] = {
        { "shown whole: stays", 40, 20, 30, 100, 30 },
        { "beyond the end: its end and the margin at the view's end", 150, 20, 30, 100, 80 },
        { "before the start: its start and the margin at the view's start", 20, 20, 30, 100, 10 },
        { "the margin only as far as it fits", 150, 90, 30, 100, 145 },
        { "longer than the view: from its start", 20, 349, 60, 305, 10 },
        { "longer than the view, partly shown: from its start", 20, 349, 0, 305, 10 },
        { "never before the content's start", 4, 20, 30, 100, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFit::Reveal(c.start, c.length, c.offset, c.view, 10), c.expected) << c.name;
}

// The test run's second screen, too small for the windows below (tests/support/TestMain.cpp).
QScreen* smallScreen()
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String("small"))
            return screen;
    // The tests assert on the result before they use it, so a run without that screen fails with a
    // message instead of a crash.
    return nullptr;
}

// A window of one size, with a control at each corner and a red mark drawn behind the bottom one.
class DesignedWindow : public WindowVBK
{
public:
    explicit DesignedWindow(QSize design)
    {
        // A fixed size sets minimum and maximum alike, so this window cannot shrink and has to
        // scroll when the room is too small.
        setFixedSize(design);
        top = new QPushButton(QStringLiteral("Top"), this);
        top->setGeometry(10, 10, 80, 20);
        corner = new QPushButton(QStringLiteral("Corner"), this);
        // The button ends 10 pixels short of the right and bottom edges, which leaves space for
        // the mark beneath it.
        corner->setGeometry(design.width() - 90, design.height() - 30, 80, 20);
    }

    // Both buttons belong to their Qt parent, which deletes them; these pointers only let the
    // tests reach them.
    QPushButton* top;
    QPushButton* corner;
    bool placed = false; // a restored placement has been applied

protected:
    void PositioningComplete() override { placed = true; }
    void Paint(Graphics& g) override
    {
        g.state.ForeColor = Color::RGB(255, 0, 0);
        // The place is taken from the button's own coordinates, so the mark stays below it only if
        // the drawing uses the same scrolled origin as the controls.
        g.FillRect(corner->x(), corner->y() + corner->height() + 2, 20, 6);
    }
};

// Within the screen's free area, the frame the window manager adds included.
::testing::AssertionResult fitsScreen(const QWidget& window, const QScreen* screen)
{
    const QRect free = screen->availableGeometry();
    if (free.contains(window.frameGeometry()))
        return ::testing::AssertionSuccess();
    const QRect f = window.frameGeometry();
    return ::testing::AssertionFailure() << "the window's frame " << f.x() << "," << f.y() << " " << f.width() << "x"
                                         << f.height() << " is not within " << free.x() << "," << free.y() << " "
                                         << free.width() << "x" << free.height();
}

// The control lies wholly inside the window's content area as it shows now.
bool seen(const WindowVBK& window, const QWidget* control)
{
    // mapTo requires the window to be an ancestor of the control, which also holds for a control
    // inside the scrolled content. One cut off at an edge does not count as seen.
    return window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size()));
}

TEST(WindowFit, AWindowLargerThanItsScreenFitsItAndScrollsToEveryControl)
{
    QScreen* screen = smallScreen();
    ASSERT_TRUE(screen) << "the test run has no small screen";
    const QRect free = screen->availableGeometry();
    // 60 wider and 120 higher than the free area, so the content has to scroll in both directions.
    DesignedWindow window(free.size() + QSize(60, 120));
    window.setGeometry(QRect(free.topLeft() + QPoint(30, 30), window.size()));
    ShowAndWait(&window);

    EXPECT_TRUE(fitsScreen(window, screen));
    EXPECT_TRUE(seen(window, window.top));
    EXPECT_FALSE(seen(window, window.corner)) << "the bottom control shows before it is scrolled to";
    // The buttons must be listed as if they still lay directly in the window, in the order they
    // were made.
    EXPECT_EQ(WindowControls::ControlsOf(&window), (QList<QWidget*> { window.top, window.corner }))
        << "the scroll area is taken for one of the window's controls";
    // The controls keep the places the window gave them, in the scrolled content.
    EXPECT_EQ(window.corner->geometry().bottomRight(), QPoint(free.width() + 60 - 11, free.height() + 120 - 11));

    // A widget has the keyboard focus only in the active window, so the checks on hasFocus would
    // fail without this step.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
    window.top->setFocus();
    Key(window.top, Qt::Key_Tab);
    EXPECT_TRUE(window.corner->hasFocus()) << "Tab passes over the control out of view";
    EXPECT_TRUE(WaitFor([&] { return seen(window, window.corner); })) << "the focused control is not scrolled to";
    // The mark starts 2 pixels below the button and is 6 high, so 4 pixels below lies inside it.
    // The point is mapped after the scrolling, to where the mark must be by then.
    const QPoint mark = window.corner->mapTo(&window, QPoint(5, window.corner->height() + 4));
    EXPECT_TRUE(PixelIs(Grab(&window), mark, Qt::red)) << "the window's drawing does not scroll with its controls";
}

TEST(WindowFit, AWindowWithRoomKeepsItsControlsAndSize)
{
    DesignedWindow window(QSize(300, 200));
    ShowAndWait(&window);
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_EQ(window.minimumSize(), QSize(300, 200));
    // The button's parent is still the window, so a window that fits gets no scrolled content.
    EXPECT_EQ(window.corner->parentWidget(), &window);
    EXPECT_EQ(window.ContentRectVBK(), QRect(0, 0, 300, 200));
}

TEST(WindowFit, AShrinkableWindowShrinksBeforeItScrolls)
{
    QScreen* screen = smallScreen();
    ASSERT_TRUE(screen);
    const QRect free = screen->availableGeometry();
    // The design is 100 higher than the free area. Giving 200 brings the minimum to 100 below it,
    // which fits; giving 40 leaves it 60 above, so the content must scroll.
    for (const int give : { 200, 40 }) {
        WindowVBK window;
        const QSize design(free.width() / 2, free.height() + 100);
        window.setMinimumSize(design);
        window.resize(design);
        // Only the height may give; the width is half the screen's, so it has room to grow by a
        // scroll bar.
        window.SetShrinkableVBK(QSize(0, give));
        auto* bottom = new QPushButton(QStringLiteral("Bottom"), &window);
        bottom->setGeometry(10, design.height() - 30, 80, 20);
        window.setGeometry(QRect(free.topLeft() + QPoint(10, 10), window.size()));
        ShowAndWait(&window);
        EXPECT_TRUE(fitsScreen(window, screen)) << give;
        EXPECT_LT(window.height(), design.height()) << give;
        // 200 is more than the screen lacks, 40 less.
        const bool scrolls = bottom->parentWidget() != &window;
        EXPECT_EQ(scrolls, give == 40) << give << ": the content scrolls only where the layout cannot give enough";
        if (scrolls) {
            EXPECT_EQ(window.ContentRectVBK().height(), design.height() - give) << "shrunk as far as it goes";
            // Wider by the scroll bar, once, however often the window is laid out again.
            for (int again = 0; again < 3; ++again) {
                // Same old and new size: the window is laid out again although nothing changed,
                // which would show a bar's width being added on each pass.
                QResizeEvent resized(window.size(), window.size());
                QApplication::sendEvent(&window, &resized);
            }
            EXPECT_EQ(window.width(), design.width() + window.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            EXPECT_EQ(window.ContentRectVBK().width(), design.width());
        }
    }
}

TEST(WindowFit, AWindowLaidOutByALayoutTakesItsLayoutIntoTheScrolledContent)
{
    QScreen* screen = smallScreen();
    ASSERT_TRUE(screen);
    const QRect free = screen->availableGeometry();
    WindowVBK window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* tall = new QWidget;
    // Together with the margins of 4 above and below, the layout needs 88 pixels more height than
    // the screen has free.
    tall->setMinimumSize(free.width() / 2, free.height() + 80);
    layout->addWidget(tall);
    window.setGeometry(QRect(free.topLeft() + QPoint(10, 10), QSize(free.width() / 2, free.height())));
    ShowAndWait(&window);
    EXPECT_TRUE(fitsScreen(window, screen));
    EXPECT_NE(tall->parentWidget(), &window);
    // The place is relative to the new parent: 4, 4 are the layout's margins, so the layout itself
    // must have moved along and still be at work.
    EXPECT_EQ(tall->geometry(), QRect(4, 4, free.width() / 2, free.height() + 80)) << "the layout no longer places it";
}

TEST(WindowFit, ARestoredPlacementFromALargerScreenFitsTheScreenItOpensOn)
{
    QScreen* screen = smallScreen();
    ASSERT_TRUE(screen);
    const QRect free = screen->availableGeometry();
    DesignedWindow window(QSize(200, 150));
    // The constructor fixed the size; the limits are opened again here, or the restored size could
    // not take effect.
    window.setMinimumSize(200, 150);
    window.setMaximumSize(kLargest, kLargest);
    window.setGeometry(QRect(free.topLeft() + QPoint(10, 10), window.size()));
    ShowAndWait(&window);
    // The order is top, left, width, height. Three times the free area stands for a placement
    // saved on a larger screen.
    window.PositionWindowStrVBK(QString::number(free.top() + 40), QString::number(free.left() + 50),
        QString::number(free.width() * 3), QString::number(free.height() * 3));
    // The placement ends later, from the event loop, so the checks on the size must wait for it.
    ASSERT_TRUE(WaitFor([&] { return window.placed; })) << "the placement never completes";
    EXPECT_TRUE(fitsScreen(window, screen));
    EXPECT_GT(window.width(), free.width() / 2) << "the saved size is not applied as far as the screen allows";
}

TEST(WindowFit, LimitsTheWindowSetsWhileItIsFittedAreTakenAsItsWish)
{
    QScreen* screen = smallScreen();
    ASSERT_TRUE(screen);
    const QRect free = screen->availableGeometry();
    DesignedWindow window(QSize(200, 150));
    window.setGeometry(QRect(free.topLeft() + QPoint(10, 10), window.size()));
    ShowAndWait(&window);
    window.setFixedSize(free.width() / 2, free.height() * 2);
    EXPECT_TRUE(fitsScreen(window, screen));
    // The frame is cut to the screen, but the content keeps the full size the window asked for.
    EXPECT_EQ(window.ContentRectVBK().size(), QSize(free.width() / 2, free.height() * 2));
    // The limits in force at this point are those of the fit. The new ones must replace the
    // earlier wish, not be combined with it.
    window.setFixedSize(250, 180);
    EXPECT_EQ(window.size(), QSize(250, 180)) << "room again: the window is as its code asks";

    // A menu bar attached while the window is fitted: the content goes below it and the window still fits.
    window.setFixedSize(free.width() / 2, free.height() * 2);
    window.SetMenuBarVBK(new QMenuBar);
    EXPECT_TRUE(fitsScreen(window, screen));
    // QRect::bottom() is the last row inside the rectangle, so the bar's height is one more when
    // it starts at 0.
    EXPECT_EQ(window.MenuBarVBK()->geometry().bottom() + 1, window.BarsHeightVBK());
    EXPECT_GE(window.top->mapTo(&window, QPoint(0, 0)).y(), window.BarsHeightVBK() + 10);
}

// The window system answers a window's asks in their order, and tells each answer in two steps, the size and then the
// place. Its late answer to an ask the window made before the fit moved it puts back the size and place the window
// had then, here those of a window grown past the screen's bottom, as Preferences grows to a taller pane: the window
// ends fitted and on the screen again, its frame included, and the window system holds the same.
TEST(WindowFit, ALateAnswerOfTheWindowSystemToAnAskBeforeTheFitLeavesTheWindowFittedOnTheScreen)
{
    QScreen* screen = smallScreen();
    ASSERT_TRUE(screen);
    const QRect free = screen->availableGeometry();
    DesignedWindow window(QSize(300, free.height() / 4));
    // A quarter of the free height, placed halfway down, fits at first. Growing to twice the
    // height then forces the fit to move the window up as well as cut it.
    window.setGeometry(QRect(free.topLeft() + QPoint(40, free.height() / 2), window.size()));
    ShowAndWait(&window);
    QWindow* handle = window.windowHandle();
    // Widget and QWindow each hold a geometry; only when they agree has the exchange with the
    // window system come to rest.
    const auto settled = [&] { return handle->geometry() == window.geometry() && fitsScreen(window, screen); };

    const QRect asked(window.geometry().topLeft(), QSize(300, free.height() * 2));
    window.setFixedSize(asked.size());
    ASSERT_TRUE(WaitFor(settled)) << "the grown window is not fitted to the screen";
    // Without this move, the old place sent below would not differ from the fitted one and the
    // test would prove nothing about it.
    ASSERT_LT(window.y(), asked.y()) << "the fit did not move the window up";

    // Set on the QWindow, past the widget, this plays the late answer with the size and place from
    // before the fit.
    handle->setGeometry(asked);
    EXPECT_TRUE(WaitFor(settled)) << "told the size and place from before its fit, the window stays off the screen";
    EXPECT_TRUE(fitsScreen(window, screen));
}

} // namespace
