#include "ui/windows/WindowScreenFit.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowFrameGuess.h"

#include <QApplication>
#include <QScreen>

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

} // namespace
