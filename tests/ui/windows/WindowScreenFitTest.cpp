#include "ui/windows/WindowScreenFit.h"
#include "graphics/ui/InWindowDialogs.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowFrameGuess.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <gtest/gtest.h>

using namespace GuiTestKit;

namespace {

QScreen* smallTestScreen()
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String("small"))
            return screen;
    return nullptr;
}

// A window under a window manager that frames a resizable window with a resize handle and a fixed one without
// (openbox): the frame it tells follows whether the window's limits let it be resized.
class HandleFramedWindow : public WindowScreenFit::WindowSide
{
public:
    static constexpr QMargins kHandled { 1, 10, 1, 3 };
    static constexpr QMargins kFixed { 1, 10, 1, 1 };

    int BarsHeight() const override { return 0; }
    bool IsBar(const QWidget*) const override { return false; }
    void PaintContent(Graphics&) override { }
    void ContentResized() override { }
    std::optional<QMargins> ToldFrame() const override { return Fixed() ? kFixed : kHandled; }

    bool Fixed() const { return widget.minimumSize() == widget.maximumSize(); }

    QWidget widget;
};

// The frames the window manager tells, each answered by the fit as the window does, until the frame stays: how often
// the window changed between resizable and fixed.
int fixedChangesUntilSettled(HandleFramedWindow& window, WindowScreenFit& fit)
{
    int changes = 0;
    bool fixed = window.Fixed();
    for (int told = 0; told < 20; ++told) {
        fit.RemeasureFrame();
        if (window.Fixed() == fixed)
            return changes;
        fixed = window.Fixed();
        ++changes;
    }
    return changes;
}

TEST(WindowScreenFit, AFrameThatTheFitItselfThinnedKeepsTheFittedLimits)
{
    QScreen* screen = smallTestScreen();
    ASSERT_TRUE(screen);
    const QRect free = screen->availableGeometry();
    const WindowFrameGuess::Fresh guess(*qApp);
    const auto roomWith = [&](QMargins frame) { return free.height() - frame.top() - frame.bottom(); };
    // Too high for the room with a resize handle, not for the room without one.
    const int wanted = roomWith(HandleFramedWindow::kHandled) + 1;
    ASSERT_LE(wanted, roomWith(HandleFramedWindow::kFixed));

    HandleFramedWindow window;
    window.widget.setMinimumSize(300, wanted);
    window.widget.setMaximumWidth(300);
    window.widget.setGeometry(QRect(free.topLeft() + QPoint(10, 10), QSize(300, wanted)));
    WindowScreenFit fit(window.widget, window);
    ShowAndWait(&window.widget);
    fit.Fit();
    ASSERT_TRUE(window.Fixed()) << "the window is not fitted to the room its frame leaves";

    EXPECT_EQ(fixedChangesUntilSettled(window, fit), 0) << "the window's fit and its frame keep changing each other";
    EXPECT_TRUE(window.Fixed());
    EXPECT_LE(window.widget.height(), roomWith(*window.ToldFrame()));
    EXPECT_EQ(window.widget.height(), roomWith(HandleFramedWindow::kHandled))
        << "fitted once, the window keeps the size it was fitted to";

    // The window's own wish, with room for it even with a handle: the window is as its code asks, and stays so.
    window.widget.setMinimumHeight(100);
    window.widget.setMaximumHeight(QWIDGETSIZE_MAX);
    fit.Fit(nullptr, false);
    EXPECT_FALSE(window.Fixed());
    EXPECT_EQ(fixedChangesUntilSettled(window, fit), 0);
    EXPECT_FALSE(window.Fixed());
}

// A configure of the compositor's as the toolkit hands it on: the window's state as told, then the telling, which the
// toolkit also announces as a change of the state. The window does what it posted for itself before the next comes.
void tell(QWidget& window, Qt::WindowStates states)
{
    QWindow* handle = window.windowHandle();
    const Qt::WindowStates before = handle->windowStates();
    {
        const QSignalBlocker told(handle);
        handle->setWindowStates(states);
    }
    QWindowStateChangeEvent change(before);
    QCoreApplication::sendEvent(handle, &change);
    QCoreApplication::sendPostedEvents();
}

bool fixedAt(const QWidget& window, QSize size)
{
    return window.minimumSize() == size && window.maximumSize() == size;
}

// A compositor that tells the window's activation and focus after the program asked for a maximize and before its
// answer (as mutter and sway may): until the answer the compositor sizes the window, which takes the maximized size
// whatever its limits; a window that cannot grow is then put back, its limits its own again.
TEST(WindowScreenFit, AMaximizeAskedWaitsForTheCompositorsAnswerThroughEveryConfigureBefore)
{
    const ScopedWindowPlacing compositorPlaces([] { return false; });
    constexpr QSize kFixed(290, 259);
    for (const int before : { 0, 1, 2, 3 }) {
        WindowVBK window;
        window.setFixedSize(kFixed);
        ShowAndWait(&window);
        ASSERT_TRUE(fixedAt(window, kFixed)) << before;

        // The title bar's maximise button asks the window system.
        window.windowHandle()->setWindowStates(Qt::WindowMaximized);
        for (int told = 0; told < before; ++told)
            tell(window, Qt::WindowNoState);
        EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            << "the window's limits are back before the answer, after " << before << " configures";

        tell(window, Qt::WindowMaximized);
        EXPECT_FALSE(window.isMaximized()) << "a window that cannot grow is left maximized";
        tell(window, Qt::WindowNoState);
        EXPECT_TRUE(fixedAt(window, kFixed)) << "back from maximized, the window is not as it was, after " << before;
    }

    // The program's own un-maximize gives the wait up: the compositor's next state is its word.
    WindowVBK window;
    window.setFixedSize(kFixed);
    ShowAndWait(&window);
    window.windowHandle()->setWindowStates(Qt::WindowMaximized);
    tell(window, Qt::WindowNoState);
    window.windowHandle()->setWindowStates(Qt::WindowNoState);
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "the compositor may still hold it";
    tell(window, Qt::WindowNoState);
    EXPECT_TRUE(fixedAt(window, kFixed)) << "a maximize taken back still waits for the compositor's answer";
}

} // namespace
