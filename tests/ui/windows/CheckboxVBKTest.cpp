/*
 * Checks that the checkbox raises one Action for an assignment from code, changed or not, and one
 * for a click, and that Value is true in the checked state alone. The tests use a Box, which shows
 * a real window with one checkbox and counts the actions. Preparing a start state raises actions
 * too, so the counter is cleared before the step being measured.
 */
#include "ui/windows/CheckboxVBK.h"
#include "support/gui/GuiTestKit.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace GuiTestKit;

namespace {

struct Box
{
    QWidget window;
    // The window is the parent and deletes the checkbox, so it has to be declared first.
    CheckboxVBK* box = new CheckboxVBK(QStringLiteral("Check"), &window);
    int actions = 0;

    Box()
    {
        box->setGeometry(10, 10, 120, 20);
        QObject::connect(box, &CheckboxVBK::Action, [this] { ++actions; });
        ShowAndWait(&window);
    }
    void click() { Click(box, QPoint(8, box->height() / 2)); }
};

TEST(CheckboxVBK, EveryAssignmentRaisesOneActionEvenWithoutAChange)
{
    using S = CheckboxVBK::CheckedStates;
    struct Case
    {
        S before;
        std::function<void(CheckboxVBK&)> assign;
        S after;
    };
    const Case cases[] = {
        { S::Checked, [](CheckboxVBK& b) { b.SetValue(true); }, S::Checked },
        { S::Unchecked, [](CheckboxVBK& b) { b.SetValue(true); }, S::Checked },
        { S::Indeterminate, [](CheckboxVBK& b) { b.SetValue(false); }, S::Unchecked },
        { S::Unchecked, [](CheckboxVBK& b) { b.SetState(S::Indeterminate); }, S::Indeterminate },
        { S::Checked, [](CheckboxVBK& b) { b.SetIndeterminate(); }, S::Indeterminate },
        { S::Indeterminate, [](CheckboxVBK& b) { b.SetIndeterminate(); }, S::Indeterminate },
    };
    for (const Case& c : cases) {
        Box b;
        b.box->SetState(c.before);
        b.actions = 0;
        c.assign(*b.box);
        EXPECT_EQ(b.actions, 1) << "from state " << c.before;
        EXPECT_EQ(b.box->State(), c.after) << "from state " << c.before;
        EXPECT_EQ(b.box->Value(), c.after == S::Checked);
    }
}

TEST(CheckboxVBK, ClickRaisesOneActionAndCyclesCheckedUncheckedAfterIndeterminate)
{
    Box b;
    // The clicks lead from indeterminate to checked, unchecked and checked again; none of them
    // returns to indeterminate.
    b.box->SetIndeterminate();
    b.actions = 0;
    b.click();
    EXPECT_EQ(b.box->State(), CheckboxVBK::Checked);
    b.click();
    EXPECT_EQ(b.box->State(), CheckboxVBK::Unchecked);
    b.click();
    EXPECT_EQ(b.box->State(), CheckboxVBK::Checked);
    EXPECT_EQ(b.actions, 3);
}

// An owner that assigns from inside its own handler hears that nested assignment too, and clicks still reach it
// afterwards (the pause flag was restored, not left set).
TEST(CheckboxVBK, NestedAssignmentRaisesItsOwnActionAndClicksStillArrive)
{
    Box b;
    bool nested = false;
    // Setting true raises the first action, and the handler's own assignment of false raises the
    // second. The flag keeps the handler from undoing the click further down, which checks the box
    // again.
    QObject::connect(b.box, &CheckboxVBK::Action, [&] {
        if (!nested && b.box->Value()) {
            nested = true;
            b.box->SetValue(false);
        }
    });
    b.box->SetValue(true);
    EXPECT_EQ(b.actions, 2);
    EXPECT_FALSE(b.box->Value());

    b.click();
    EXPECT_EQ(b.actions, 3);
    EXPECT_TRUE(b.box->Value());
}

} // namespace
