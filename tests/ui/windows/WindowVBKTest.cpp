/*
 * Drives real windows through activation, closing, sheets, modal sessions and the menu enable
 * pass, and checks what they do from the names their overridden hooks record. Test windows
 * register themselves with a process-wide registry when made, so the tests find them there by
 * order or by handle without adding them. The fakes are made as children of a window and are
 * reached through it. Showing and activating go through waiting helpers, because the window system
 * answers later than the call. State that outlives a window, such as the quitting flag, has to be
 * put back by the test that sets it.
 */
#include "ui/windows/WindowVBK.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/WindowRegistry.h"
#include "ui/windows/WindowToolbarVBK.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace GuiTestKit;

namespace fakes {

// Stands in for the drawn-control base by its class name, and counts its paints.
class CanvasVBK : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Making it a child of the window is all a test does to give that window a toolbar. The public
// fields are both the state the window reads and the record of what its commands did: visible
// follows the toggle, sheets counts the customization requests.
class Toolbar : public QObject, public WindowToolbarVBK
{
public:
    using QObject::QObject;
    bool visible = true;
    bool customizable = false;
    int sheets = 0;
    bool Visible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    bool IsCustomizable() const override { return customizable; }
    void ShowCustomizationSheet() override { ++sheets; }
    int ViewMode() const override { return 2; }
    int ViewSize() const override { return 3; }
};

} // namespace fakes

namespace {

// Records each hook by name in the order the window raises it, so a test can compare a whole
// sequence as one joined string. The hooks don't call the base class.
class RecordingWindow : public WindowVBK
{
public:
    explicit RecordingWindow(int frame = WindowRegistry::Document)
        : WindowVBK(frame)
    {
        resize(300, 200);
    }

    EventRecorder events;
    int refusals = 0; // closings still to refuse

protected:
    void Activate() override { events.Record("Activate"); }
    void Deactivate() override { events.Record("Deactivate"); }
    void Open() override { events.Record("Open"); }
    void Close() override { events.Record("Close"); }
    void EnableMenuItems() override { events.Record("EnableMenuItems"); }
    bool CancelClose(bool appQuitting) override
    {
        events.Record(appQuitting ? "CancelClose:quitting" : "CancelClose");
        // The count drops with each question, also past zero. With refusals at 1 the first closing
        // sees 1 and is refused, the second sees 0 and goes through, leaving -1, which refuses
        // nothing either.
        return refusals-- > 0;
    }
};

// The assertion sits in a helper, so a window that never becomes active fails the test but only
// leaves this function; the caller goes on.
void activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(WaitFor([window] { return window->isActiveWindow(); }));
}

TEST(WindowVBK, ActivationRaisesActivateEachTimeRedrawsCanvasesAndOrdersTheWindowList)
{
    RecordingWindow a;
    RecordingWindow b;
    // The window owns the canvas and deletes it as its child, so it must not be deleted here.
    auto* canvas = new fakes::CanvasVBK(&a);
    canvas->setGeometry(10, 10, 50, 50);
    ShowAndWait(&a);
    ShowAndWait(&b);
    activate(&b);
    EXPECT_EQ(a.events.Events().first(), "Open");
    EXPECT_EQ(a.events.Count("Open"), 1);
    // Drops what showing and the first activations recorded, while b is the active window. The
    // sequence compared below then starts from an inactive a.
    a.events.Clear();
    activate(&a);
    activate(&b);
    EXPECT_EQ(WindowRegistry::Window(0), &b);
    EXPECT_EQ(WindowRegistry::Window(1), &a);

    // Showing has painted the canvas already, so only a count above this one proves that the
    // activation redrew it. The paint comes through the event loop, hence the wait.
    const int paintsBefore = canvas->paints;
    activate(&a);
    EXPECT_TRUE(WaitFor([&] { return canvas->paints > paintsBefore; }));
    // The three activations since the clearing, a then b then a, give a exactly these three
    // events. A repeated activation raises Activate again, while Open isn't raised a second time.
    EXPECT_EQ(a.events.Events().join(','), "Activate,Deactivate,Activate");
    EXPECT_TRUE(a.IsActive);
    EXPECT_FALSE(b.IsActive);
    EXPECT_EQ(WindowRegistry::Window(0), &a);
    EXPECT_EQ(WindowRegistry::Window(1), &b);
}

// A click or a key reaches its window before the window system activates it (under Wayland, well after): that window
// is in front from then on, and what the click or key asks for belongs to it. A menu it opens leaves it in front;
// the front window is one shown, and not the window that asks for another.
TEST(WindowVBK, AClickOrAKeyPutsItsWindowInFrontBeforeItIsActivated)
{
    RecordingWindow a;
    RecordingWindow b;
    auto* control = new QWidget(&a);
    control->setGeometry(10, 10, 50, 50);
    ShowAndWait(&a);
    ShowAndWait(&b);
    activate(&b);
    // The events go straight to the child control and activate nothing, so b stays the active
    // window while a becomes the front one. The two notions are checked apart for that reason.
    QTest::mousePress(control, Qt::LeftButton);
    QTest::mouseRelease(control, Qt::LeftButton);
    EXPECT_EQ(WindowRegistry::FrontWindow(), &a);
    EXPECT_TRUE(b.isActiveWindow());
    QTest::keyClick(&b, Qt::Key_A);
    EXPECT_EQ(WindowRegistry::FrontWindow(), &b);

    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(a.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }));
    QTest::mousePress(&menu, Qt::LeftButton, {}, QPoint(5, 5));
    menu.close();
    EXPECT_EQ(WindowRegistry::FrontWindow(), &b);
    // With b excepted, the next shown window in order is the answer. Hiding b below gives the same
    // answer without an exception.
    EXPECT_EQ(WindowRegistry::FrontWindow(&b), &a);
    b.hide();
    EXPECT_EQ(WindowRegistry::FrontWindow(), &a);
}

TEST(WindowVBK, HandlesAreNeverGivenTwiceAndAGoneHandleFindsNothing)
{
    auto first = std::make_unique<WindowVBK>();
    // The handle is copied out because it is looked up again after the window is gone.
    const int oldHandle = first->Handle();
    EXPECT_EQ(WindowRegistry::FindByHandle(oldHandle), first.get());
    first.reset();
    EXPECT_EQ(WindowRegistry::FindByHandle(oldHandle), nullptr);

    WindowVBK second;
    // A new window could be given the freed one's address, so the handles are compared instead of
    // pointers. Growing numbers keep an old handle from ever finding a later window.
    EXPECT_GT(second.Handle(), oldHandle);
    EXPECT_EQ(WindowRegistry::FindByHandle(oldHandle), nullptr);
    EXPECT_EQ(WindowRegistry::FindByHandle(second.Handle()), &second);
}

TEST(WindowVBK, RefusedCloseKeepsTheWindowThenItClosesForSure)
{
    RecordingWindow window;
    window.refusals = 1;
    ShowAndWait(&window);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.ClosedForSureVBK);

    // The flag is static and holds for all windows, so it is cleared straight after the close. The
    // check between is an EXPECT, which doesn't leave the test, so the clearing is reached even
    // when it fails.
    WindowVBK::SetAppQuittingVBK(true);
    EXPECT_TRUE(window.close());
    WindowVBK::SetAppQuittingVBK(false);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.ClosedForSureVBK);
    // The refused attempt asked CancelClose but raised no Close; only the closing that went
    // through did.
    EXPECT_EQ(window.events.Count("Close"), 1);
    EXPECT_EQ(window.events.Events().filter("CancelClose").join(','), "CancelClose,CancelClose:quitting");
}

// A parent and one floater on screen, with a second floater and the sheet made but not shown.
// Members are destroyed in reverse order, so the sheet goes before the floaters and the parent it
// was shown within. The sheet starts with the default Document frame; ShowWithin is what turns it
// into a Sheet.
struct SheetScene
{
    RecordingWindow parent;
    RecordingWindow shownFloater { WindowRegistry::Floating };
    RecordingWindow hiddenFloater { WindowRegistry::GlobalFloating };
    RecordingWindow sheet;

    SheetScene()
    {
        ShowAndWait(&parent);
        ShowAndWait(&shownFloater);
    }
};

TEST(WindowVBK, SheetHidesFloatingWindowsAndItsClosingShowsThemAgain)
{
    SheetScene scene;
    scene.sheet.ShowWithin(&scene.parent);
    EXPECT_TRUE(scene.sheet.isVisible());
    EXPECT_EQ(scene.sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(scene.sheet.windowHandle()->transientParent(), scene.parent.windowHandle());
    EXPECT_EQ(scene.sheet.Frame(), WindowRegistry::Sheet);
    EXPECT_FALSE(scene.shownFloater.isVisible());
    EXPECT_TRUE(scene.sheet.HasHiddenFloaters);

    scene.sheet.close();
    // Both come back, the one that was hidden before the sheet as well.
    EXPECT_TRUE(scene.shownFloater.isVisible());
    EXPECT_TRUE(scene.hiddenFloater.isVisible());
    EXPECT_TRUE(scene.parent.isVisible());
}

TEST(WindowVBK, SheetWithoutFloaterHidingLeavesThemButModalSheetAlwaysHides)
{
    SheetScene scene;
    // Has to be set before ShowWithin, which decides about the floaters as it shows the sheet. It
    // belongs to this one sheet; modalSheet below keeps its default.
    scene.sheet.HideFloatersWhenShowWithin = false;
    scene.sheet.ShowWithin(&scene.parent);
    EXPECT_TRUE(scene.shownFloater.isVisible());
    EXPECT_FALSE(scene.sheet.HasHiddenFloaters);
    scene.sheet.close();

    RecordingWindow modalSheet;
    bool floaterHiddenDuring = false;
    ModalSessions sessions([&](QWidget* window, ModalSession::Kind) {
        // Sampled inside the session, since the floater is already back by the time
        // ShowModalWithin returns. The handler then closes the sheet itself, which ends the
        // session.
        floaterHiddenDuring = !scene.shownFloater.isVisible();
        window->close();
    });
    modalSheet.ShowModalWithin(&scene.parent);
    ASSERT_EQ(sessions.Sessions().size(), 1);
    EXPECT_EQ(sessions.Sessions()[0].kind, ModalSession::Kind::Sheet);
    EXPECT_TRUE(sessions.Sessions()[0].wasVisible);
    EXPECT_TRUE(floaterHiddenDuring);
    EXPECT_TRUE(modalSheet.ClosedForSureVBK);
    EXPECT_TRUE(scene.shownFloater.isVisible());
}

TEST(WindowVBK, ShowModalRunsAnApplicationModalSession)
{
    // Given no handler, the recorder still lets ShowModal return with the window closed, so the
    // test needs no close of its own.
    ModalSessions sessions;
    RecordingWindow window;
    window.ShowModal();
    ASSERT_EQ(sessions.Sessions().size(), 1);
    EXPECT_EQ(sessions.Sessions()[0].kind, ModalSession::Kind::Application);
    EXPECT_TRUE(sessions.Sessions()[0].wasVisible);
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(window.ClosedForSureVBK);
}

// The default session really waits: it ends when the window closes from inside the loop.
TEST(WindowVBK, ModalEventLoopEndsWhenTheWindowCloses)
{
    RecordingWindow window;
    // Queued before ShowModal blocks, the timer can fire only once an event loop runs, so the
    // close comes from inside the session.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    // Only a guard against a session that outlives its closed window: it hides the window, which ends any session.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&window] {
        ADD_FAILURE() << "the modal session goes on after its window closed";
        window.hide();
    });
    guard.start(TestSupport::kHangGuardMs);
    window.ShowModal();
    EXPECT_TRUE(window.ClosedForSureVBK);
}

const QStringList kWindowItems
    = { "WindowMinimize", "WindowZoom", "FileClose", "ViewHideShowToolbar", "ViewCustomizeToolbar" };

TEST(WindowVBK, EnablePassCaptionsTheToolbarItemAndTheCommandTogglesIt)
{
    MenuItems items(kWindowItems);
    RecordingWindow window;
    auto* toolbar = new fakes::Toolbar(&window);
    // One call sets the window's standard items and raises the EnableMenuItems hook once. The
    // caption names what the command would do next: "Hide Toolbar" while visible is true, "Show
    // Toolbar" once the command has made it false.
    window.Event_EnableMenuItems();
    EXPECT_EQ(items.Item("ViewHideShowToolbar")->text(), "Hide Toolbar");
    EXPECT_TRUE(items.Item("ViewHideShowToolbar")->isEnabled());
    EXPECT_FALSE(items.Item("ViewCustomizeToolbar")->isEnabled()); // the toolbar is not customizable
    EXPECT_EQ(window.events.Count("EnableMenuItems"), 1);

    EXPECT_TRUE(window.HandleMenuItem("ViewHideShowToolbar"));
    EXPECT_FALSE(toolbar->visible);
    items.ResetAll();
    window.Event_EnableMenuItems();
    EXPECT_EQ(items.Item("ViewHideShowToolbar")->text(), "Show Toolbar");

    toolbar->customizable = true;
    window.Event_EnableMenuItems();
    EXPECT_TRUE(items.Item("ViewCustomizeToolbar")->isEnabled());
    EXPECT_TRUE(window.HandleMenuItem("ViewCustomizeToolbar"));
    EXPECT_EQ(toolbar->sheets, 1);
    // False tells the caller that the window doesn't know the command, unlike a toolbar command it
    // knows but has nothing to do for.
    EXPECT_FALSE(window.HandleMenuItem("EditCopy"));
}

TEST(WindowVBK, EnablePassFollowsTheTitleBarButtonsAndLeavesViewItemsWithoutAToolbar)
{
    MenuItems items(kWindowItems);
    // Set beforehand so that the check after the pass can tell a caption left alone from one
    // written anew.
    items.Item("ViewHideShowToolbar")->setText("Show Toolbar");
    RecordingWindow window;
    window.SetHasMinimizeBoxVBK(false);
    window.Event_EnableMenuItems();
    EXPECT_FALSE(items.Item("WindowMinimize")->isEnabled());
    EXPECT_TRUE(items.Item("WindowZoom")->isEnabled());
    EXPECT_TRUE(items.Item("FileClose")->isEnabled());
    EXPECT_FALSE(items.Item("ViewHideShowToolbar")->isEnabled());
    EXPECT_EQ(items.Item("ViewHideShowToolbar")->text(), "Show Toolbar");
    // The toolbar commands without a toolbar do nothing but still answer handled.
    EXPECT_TRUE(window.HandleMenuItem("ViewHideShowToolbar"));
    EXPECT_TRUE(window.HandleMenuItem("ViewCustomizeToolbar"));
}

// Tab in a window with one control that takes it comes round to that control, and marks the focus there as a Tab to
// another control would.
TEST(WindowVBK, TabComingRoundToTheOnlyControlMarksItsFocus)
{
    RecordingWindow window;
    auto* box = new CheckboxVBK(QStringLiteral("Remember destination"), &window);
    box->setGeometry(20, 14, 200, 20);
    ShowAndWait(&window);
    activate(&window);
    ASSERT_TRUE(box->hasFocus()) << "the window opens without the focus on its control";
    // Taken while the box already has the focus, so a difference after Tab can come only from the
    // focus mark and not from gaining the focus.
    const QImage unmarked = Grab(box);

    Key(box, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_NE(Grab(box), unmarked) << "Tab shows no focus mark";
    Key(box, Qt::Key_Backtab);
    EXPECT_TRUE(box->hasFocus());
}

TEST(WindowVBK, TitleBarFlagsChangeOneAtATimeAndAShownWindowStaysShown)
{
    RecordingWindow window;
    ShowAndWait(&window);
    window.SetHasCloseBoxVBK(false);
    EXPECT_FALSE(window.HasCloseBoxVBK());
    EXPECT_TRUE(window.HasMinimizeBoxVBK());
    EXPECT_TRUE(window.HasMaximizeBoxVBK());
    // QWidget::setWindowFlags hides a shown widget, so a setter that goes through it has to show
    // the window again.
    EXPECT_TRUE(window.isVisible());

    // A window that can't be resized has equal minimum and maximum sizes; making it resizable
    // again must part them.
    window.SetResizeableVBK(false);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    window.SetResizeableVBK(true);
    EXPECT_NE(window.minimumSize(), window.maximumSize());
}

TEST(WindowVBK, AnimationStyleReadsBackTheNativeCode)
{
    WindowVBK window;
    // Pairs of the style set and the code read back. Style 1 reads back as 4 and 2 as 5, while 9
    // gives 3, the same as style 3. One window takes them in turn, so each setting must replace
    // the one before.
    const std::pair<int, int> cases[] = { { 1, 4 }, { 2, 5 }, { 3, 3 }, { 9, 3 } };
    for (const auto& [style, native] : cases) {
        window.SetAnimationStyle(style);
        EXPECT_EQ(window.AnimationStyle(), native) << "style " << style;
    }
}

} // namespace

#include "WindowVBKTest.moc"
