/*
 * Checks that controls which draw themselves can be used from the keyboard: they take the focus,
 * show it and answer keys. Both table tests make each control inside a fresh host window, attach a
 * listener, let expectFocusMark compare grabs without and with the focus, and then send keys to
 * the control that now has it. The last test covers the opposite case, controls with nothing to
 * do, which must not be a stop. All of them first replace the fixture's keyboard setting, which
 * keeps Tab away from buttons.
 */
#include "ControlFixture.h"

#include "graphics/ui/KeyboardAccess.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/TexturedButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"
#include "ui/controls/UtilityButtonBar.h"

#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

using namespace GuiTestKit;

namespace {

using DrawnButtonFocusTest = ControlFixture;

// Shows the control in a window beside a standard button: it takes the focus from that button and then shows the
// desktop's focus colour along its top edge, which it did not show before.
void expectFocusMark(QWidget& host, CanvasVBK* control)
{
    // The host owns this button and deletes it. It holds the focus first, so that the control is
    // grabbed once without it.
    auto* other = new QPushButton(QStringLiteral("Other"), &host);
    other->setGeometry(120, 10, 60, 23);
    ShowAndWait(&host);
    host.activateWindow();
    other->setFocus(Qt::TabFocusReason);
    // A failed ASSERT returns only from this helper, so the callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(WaitFor([&] { return other->hasFocus(); }));
    const QImage unfocused = Grab(control);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return control->hasFocus(); }));
    const QImage focused = Grab(control);
    // The middle of the second pixel row: for an 80 wide control this is (40, 1).
    const QPoint edge(control->width() / 2, 1);
    const QColor mark = control->palette().color(QPalette::Highlight);
    EXPECT_TRUE(PixelIs(focused, edge, mark, 24));
    // Without this check, a control that has the highlight colour there all the time would pass.
    EXPECT_FALSE(PixelIs(unfocused, edge, mark, 24));
}

// Where the desktop lets Tab reach buttons, each drawn button takes the focus, shows it, and is pressed by the keys
// that press a standard button.
TEST_F(DrawnButtonFocusTest, AFocusedDrawnButtonShowsAMarkAndPressesOnSpaceReturnAndEnter)
{
    // Takes the place of the fixture's answer of false, and is set before the controls are made
    // and shown.
    const ScopedKeyboardAccess tabReachesButtons([] { return true; });
    // Each maker gives the control the host as its parent, so the host deletes it at the end of
    // the loop's pass.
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
        // The button is held as a CanvasVBK, so the signal is named by its text and looked up at
        // run time. The spy has to come before the window is shown: a band that nobody listens to
        // takes no focus, as the last test checks.
        QSignalSpy pressed(button, SIGNAL(Action(int, int)));
        ASSERT_NO_FATAL_FAILURE(expectFocusMark(host, button));

        // One press for each key, so three actions in all.
        for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
            Key(button, key);
        EXPECT_EQ(pressed.count(), 3);
    }
}

// The main window's drawn setting controls are within the keyboard's reach too: each takes the focus, shows it,
// and answers the keys a person expects of it.
TEST_F(DrawnButtonFocusTest, DrawnSettingControlsTakeTheFocusAndAnswerTheirKeys)
{
    const ScopedKeyboardAccess tabReachesButtons([] { return true; });
    // The key A in some rows is one that the control must ignore. The state is read as text, so
    // that one comparison serves a count, a value, an angle or a colour.
    struct Case
    {
        const char* name;
        QSize size;
        std::function<CanvasVBK*(QWidget*)> make;
        std::vector<Qt::Key> keys;
        // What the keys did, read from the control.
        std::function<QString(CanvasVBK*)> state;
        QString expected;
    };
    // Answers the colour request with green and counts the requests. It is declared before the
    // table because the colour well's row keeps a reference to it.
    const GuiTestKit::ColorPicker picks(QColor(0x00FF00));
    // The expected states follow from the keys. The switch goes on, off and on again. The slider
    // goes 100, 101, 102, 101, 102. The dial starts at 0; two steps left give 358, Up and Down
    // cancel out, and Right gives 359, so it wraps below 0.
    const Case cases[] = {
        { "page button", QSize(80, 24), [](QWidget* host) { return new CustomBevelButtonVBK(host); },
            { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A },
            [](CanvasVBK* c) { return c->property("actions").toString(); }, "3" },
        { "switch", QSize(37, 16), [](QWidget* host) { return new DarkSwitch(host); },
            { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A },
            [](CanvasVBK* c) {
                return QStringLiteral("%1 changes, %2")
                    .arg(c->property("changes").toInt())
                    .arg(static_cast<DarkSwitch*>(c)->Value() ? "on" : "off");
            },
            "3 changes, on" },
        { "slider", QSize(116, 13),
            [](QWidget* host) {
                auto* slider = new DarkSliderVBK(host);
                slider->Maximum(200);
                slider->Value(100);
                return slider;
            },
            { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right },
            [](CanvasVBK* c) { return QString::number(static_cast<DarkSliderVBK*>(c)->Value()); }, "102" },
        { "dial", QSize(26, 26), [](QWidget* host) { return new DialControl(host); },
            { Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right },
            [](CanvasVBK* c) { return QString::number(static_cast<DialControl*>(c)->Angle()); }, "359" },
        { "colour well", QSize(20, 20),
            [](QWidget* host) {
                auto* well = new CanvasColorPicker(host);
                // A well that only shows a colour takes no focus, so picking has to be allowed
                // before the window is shown.
                well->AllowPicking = true;
                return well;
            },
            { Qt::Key_Space, Qt::Key_Return, Qt::Key_A },
            [&picks](CanvasVBK* c) {
                return QStringLiteral("%1 picks, %2")
                    .arg(picks.Requests())
                    .arg(static_cast<CanvasColorPicker*>(c)->ThisColor().ToQColor().name());
            },
            QStringLiteral("2 picks, #00ff00") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(200, 80);
        CanvasVBK* control = c.make(&host);
        control->setGeometry(QRect(QPoint(10, 10), c.size));
        // The cast gives null for the other control types, so each row gets only its own listener.
        // The count is kept as a property on the control, where the row's state function can read
        // it; a property not yet set reads as 0 here.
        if (auto* button = qobject_cast<CustomBevelButtonVBK*>(control))
            QObject::connect(button, &CustomBevelButtonVBK::Action, button,
                [button] { button->setProperty("actions", button->property("actions").toInt() + 1); });
        if (auto* toggle = qobject_cast<DarkSwitch*>(control))
            QObject::connect(toggle, &DarkSwitch::ValueChanged, toggle,
                [toggle] { toggle->setProperty("changes", toggle->property("changes").toInt() + 1); });
        ASSERT_NO_FATAL_FAILURE(expectFocusMark(host, control));
        // Taking the focus from setFocus is not enough: the policy must also include Tab.
        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0);

        for (Qt::Key key : c.keys)
            Key(control, key);
        // Read after the last key, so the text shows the sum of the whole sequence.
        EXPECT_EQ(c.state(control), c.expected);
    }
}

// A piece of the band that nobody listens to, or a colour well that only shows a colour, is no stop for Tab.
TEST_F(DrawnButtonFocusTest, ADrawnControlWithoutAnActionTakesNoFocus)
{
    // With Tab allowed to reach buttons, the missing focus below must come from the controls
    // themselves.
    const ScopedKeyboardAccess tabReachesButtons([] { return true; });
    ToolbandVBK band;
    band.resize(100, 49);
    ShowAndWait(&band);
    EXPECT_EQ(band.focusPolicy(), Qt::NoFocus);
    // AllowPicking is left as it is, unlike in the colour well's row above.
    CanvasColorPicker well;
    well.resize(20, 20);
    ShowAndWait(&well);
    EXPECT_EQ(well.focusPolicy(), Qt::NoFocus);
}

} // namespace
