#include "ControlFixture.h"

#include "graphics/ui/KeyboardAccess.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/TexturedButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"
#include "ui/controls/UtilityButtonBar.h"

#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace GuiTestKit;

namespace {

using DrawnButtonFocusTest = ControlFixture;

// Where the desktop lets Tab reach buttons, each drawn button takes the focus, shows it, and is pressed by the keys
// that press a standard button.
TEST_F(DrawnButtonFocusTest, AFocusedDrawnButtonShowsAMarkAndPressesOnSpaceReturnAndEnter)
{
    KeyboardAccess::SetSource([] { return true; });
    struct Case
    {
        const char* name;
        QSize size;
        std::function<CanvasVBK*(QWidget*)> make;
    };
    const Case cases[] = {
        { "ToolbandVBK", QSize(106, 49), [](QWidget* host) { return new ToolbandVBK(host); } },
        { "TexturedButtonVBK", QSize(80, 23), [](QWidget* host) { return new TexturedButtonVBK(host); } },
        { "UtilityButtonBar", QSize(40, 22),
            [](QWidget* host) {
                auto* bar = new UtilityButtonBar(host);
                bar->IsButton = true;
                return bar;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(200, 80);
        CanvasVBK* button = c.make(&host);
        button->setGeometry(QRect(QPoint(10, 10), c.size));
        auto* other = new QPushButton(QStringLiteral("Other"), &host);
        other->setGeometry(120, 10, 60, 23);
        QSignalSpy pressed(button, SIGNAL(Action(int, int)));
        ShowAndWait(&host);
        host.activateWindow();

        other->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitFor([&] { return other->hasFocus(); }));
        const QImage unfocused = Grab(button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitFor([&] { return button->hasFocus(); }));
        const QImage focused = Grab(button);

        const QPoint edge(c.size.width() / 2, 1);
        const QColor mark = button->palette().color(QPalette::Highlight);
        EXPECT_TRUE(PixelIs(focused, edge, mark, 24));
        EXPECT_FALSE(PixelIs(unfocused, edge, mark, 24));

        for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
            Key(button, key);
        EXPECT_EQ(pressed.count(), 3);
    }
}

// A piece of the band that nobody listens to is no stop for Tab.
TEST_F(DrawnButtonFocusTest, ABandPieceWithoutAnActionTakesNoFocus)
{
    KeyboardAccess::SetSource([] { return true; });
    ToolbandVBK band;
    band.resize(100, 49);
    ShowAndWait(&band);
    EXPECT_EQ(band.focusPolicy(), Qt::NoFocus);
}

} // namespace
