// Windows on a Wayland compositor, which alone places top-level windows: a sheet and a question lie inside the window
// they belong to, answering its keys, and a window taller than the output with its panel opens within the bounds the
// compositor gives.
#include "support/gui/GuiTestKit.h"
#include "support/wayland/WaylandSession.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowVBK.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace GuiTestKit;

namespace {

// A question as the run asks one: two answers, Return the default's.
class Question : public WindowVBK
{
public:
    Question()
        : WindowVBK(WindowRegistry::MovableModal)
    {
        setFixedSize(400, 150);
        skip = new QPushButton(QStringLiteral("Skip"), this);
        skip->setGeometry(200, 110, 80, 24);
        replace = new QPushButton(QStringLiteral("Replace"), this);
        replace->setGeometry(300, 110, 80, 24);
        replace->setDefault(true);
        connect(replace, &QPushButton::clicked, this, [this] { answer = QStringLiteral("Replace"); });
    }

    QPushButton* skip;
    QPushButton* replace;
    QString answer;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!DialogKeys::Press(event, replace, nullptr))
            WindowVBK::keyPressEvent(event);
    }
};

// The process's windows as the compositor shows them.
QList<TestSupport::Weston::View> ownViews()
{
    QList<TestSupport::Weston::View> own;
    for (const TestSupport::Weston::View& view : TestSupport::Compositor()->Toplevels())
        if (view.pid == ::getpid())
            own << view;
    return own;
}

} // namespace

TEST(WindowsOnWayland, ASheetAndAQuestionLieInsideTheirWindowAndTheQuestionTakesReturn)
{
    WindowVBK window;
    window.resize(800, 450);
    ShowAndWait(&window);
    WindowVBK sheet(WindowRegistry::Sheet);
    sheet.resize(432, 109);
    sheet.HideFloatersWhenShowWithin = false;
    sheet.ShowWithin(&window);
    Question question;
    question.StayWithVBK(&sheet);
    question.Show(true);

    // At the window's top, centred, and the question in its middle, both over the window's content.
    EXPECT_EQ(sheet.parentWidget(), &window);
    EXPECT_EQ(sheet.geometry(), QRect(184, 0, 432, 109));
    EXPECT_EQ(question.parentWidget(), &window);
    EXPECT_EQ(question.geometry(), QRect(200, 150, 400, 150));
    EXPECT_TRUE(sheet.isVisible() && question.isVisible());
    ASSERT_TRUE(WaitFor([] { return ownViews().size() == 1; })) << "a sheet or the question is a window of its own";

    // The keys are the question's: Return answers its default. The headless compositor has no seat to make the window
    // active, so the key goes where the window's focus is.
    ASSERT_TRUE(WaitFor([&] { return question.isAncestorOf(window.focusWidget()); }));
    Key(window.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(question.answer, QStringLiteral("Replace"));
}

TEST(WindowsOnWayland, AWindowTallerThanTheOutputOpensWithinTheBoundsBelowThePanel)
{
    WindowVBK window;
    window.setMinimumSize(700, 640);
    auto* bottom = new QPushButton(QStringLiteral("Start Processing"), &window);
    bottom->setGeometry(560, 610, 130, 24);
    ShowAndWait(&window);

    const QRect panel = TestSupport::Compositor()->Panel();
    const QRect free(QPoint(0, panel.bottom() + 1), QPoint(1023, 599));
    TestSupport::Weston::View view;
    ASSERT_TRUE(WaitFor([&] {
        const QList<TestSupport::Weston::View> views = ownViews();
        return views.size() == 1 && free.contains((view = views.first()).place);
    })) << "the window lies at "
        << view.place.x() << "," << view.place.y() << " " << view.place.width() << "x" << view.place.height()
        << ", not within the free area below the panel";
    EXPECT_TRUE(window.isMaximized());
    // Its content scrolls to the control at its bottom once the control takes the focus.
    EXPECT_LE(window.height(), free.height());
    bottom->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(WaitFor([&] {
        return window.rect().contains(QRect(bottom->mapTo(&window, QPoint()), bottom->size()));
    })) << "Start Processing cannot be reached";
}
