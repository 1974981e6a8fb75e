/*
 * Checks the control that turns item descriptions into a toolbar inside a window, along with the
 * two toolbar classes it works with. ToolbarWindow supplies the window, some content and the
 * control; its build method calls CreateToolbar, which creates xMacToolbar, and the tests read the
 * outcome from there. A press goes through ButtonPressed to On.Action, or through a menu to
 * On.DropDownMenuAction, and both handlers write to the same recorder. Before CreateToolbar has
 * run there is no native toolbar, and the getters answer zero, false, null or empty.
 */
#include "ui/windows/CrossToolbarVBK.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/FwToolbarVBK.h"
#include "ui/windows/NSToolbarItemVBK.h"
#include "ui/windows/NSToolbarVBK.h"
#include "ui/windows/WindowVBK.h"

#include "platform/Exceptions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace GuiTestKit;

namespace {

// Makes a description without an icon; an empty caption falls back to the identifier. The styles
// matter to the tests below: 0 is a push button, 2 a toggle, 3 a drop-down, 1 and 5 a fixed space
// and 6 a flexible space.
CrossToolbarItemVBKRef item(const QString& identifier, int style, const QString& caption = {}, bool enabled = true)
{
    return std::make_shared<CrossToolbarItemVBK>(
        identifier, caption.isEmpty() ? identifier : caption, QVariant(identifier), nullptr, style, enabled, false);
}

// The 1x member is red and the 2x member blue, so the colour of one pixel tells which of them was
// drawn.
PictureVBKRef twoColourIcon()
{
    QImage one(16, 16, QImage::Format_RGB32);
    one.fill(Qt::red);
    QImage two(32, 32, QImage::Format_RGB32);
    two.fill(Qt::blue);
    return std::make_shared<PictureVBK>(Picture::FromImage(one), Picture::FromImage(two));
}

// A window with one control at the top left of its content and a toolbar control whose events are recorded.
struct ToolbarWindow
{
    ToolbarWindow()
    {
        window.resize(400, 200);
        content = new QLabel(QStringLiteral("content"), &window);
        content->setGeometry(10, 10, 100, 20);
        // The window is the parent and owns the control, as it does the label; the struct keeps
        // plain pointers to both.
        toolbar = new CrossToolbarVBK(&window);
        toolbar->On.Action = [this](CrossToolbarItemVBK* item) {
            // The item is null when a press matches no description, and that is recorded as nil.
            events.Record(QStringLiteral("Action:") + (item ? item->Caption : QStringLiteral("nil")));
        };
        toolbar->On.DropDownMenuAction = [this](CrossToolbarItemVBK* item, QAction* hit) {
            events.Record(QStringLiteral("DropDown:") + item->Caption + QLatin1Char(':') + hit->text());
        };
    }
    void build(const QList<CrossToolbarItemVBKRef>& items, int displayMode = 1, int sizeMode = 1)
    {
        // The true before the items makes the toolbar visible as soon as it is built.
        toolbar->CreateToolbar(nullptr, QStringLiteral("test.R1"), false, false, displayMode, sizeMode, true, items);
    }
    // Goes from the identifier to the native item, which is an action, and on to the widget the
    // bar made for it. The result is null if that widget is no tool button. The toolbar must have
    // been built, because xMacToolbar is used unchecked.
    QToolButton* buttonOf(const QString& identifier) const
    {
        return qobject_cast<QToolButton*>(
            toolbar->xMacToolbar->widgetForAction(toolbar->GetToolbarItemMac(identifier)));
    }

    WindowVBK window;
    QLabel* content;
    CrossToolbarVBK* toolbar;
    EventRecorder events;
};

TEST(CrossToolbarVBK, BeforeBuildingEveryNativeOperationIsInertAndAPressCarriesNoItem)
{
    ToolbarWindow w;
    w.toolbar->SetVisible(true);
    w.toolbar->SetViewMode(2);
    w.toolbar->SetViewSize(2);
    w.toolbar->SetButtonEnabled(QStringLiteral("A"), false);
    w.toolbar->SetButtonCaption(QStringLiteral("A"), QStringLiteral("x"));
    // The calls above are ignored and not saved up: the view mode reads 0 although 2 was set.
    EXPECT_FALSE(w.toolbar->Visible());
    EXPECT_EQ(w.toolbar->ViewMode(), 0);
    EXPECT_EQ(w.toolbar->ViewSize(), 0);
    EXPECT_FALSE(w.toolbar->IsCustomizable());
    EXPECT_EQ(w.toolbar->GetButtonCaption(QStringLiteral("A")), QString());
    EXPECT_EQ(w.toolbar->GetToolbarItemMac(QStringLiteral("A")), nullptr);
    // The control registers with its window on construction, before any toolbar exists.
    EXPECT_EQ(w.window.GetToolbarVBK(), w.toolbar);
    w.toolbar->ButtonPressed(QStringLiteral("A"));
    EXPECT_EQ(w.events.Events(), QStringList { QStringLiteral("Action:nil") });
}

TEST(CrossToolbarVBK, DisplayAndSizeCodesReadBackUnchanged)
{
    struct Case
    {
        int display;
        int size;
        Qt::ToolButtonStyle style;
        int icon;
    };
    // Display codes 0 and 1 look alike, and so do size codes 0 and 1, yet each must read back as
    // it was set. The code therefore cannot be worked out from the Qt style or the icon size.
    const Case cases[] = {
        { 0, 0, Qt::ToolButtonTextUnderIcon, 32 },
        { 1, 1, Qt::ToolButtonTextUnderIcon, 32 },
        { 2, 2, Qt::ToolButtonIconOnly, 24 },
        { 3, 1, Qt::ToolButtonTextOnly, 32 },
    };
    for (const Case& c : cases) {
        ToolbarWindow w;
        w.build({ item(QStringLiteral("A"), 0) }, c.display, c.size);
        EXPECT_EQ(w.toolbar->ViewMode(), c.display);
        EXPECT_EQ(w.toolbar->ViewSize(), c.size);
        EXPECT_EQ(w.toolbar->xMacToolbar->toolButtonStyle(), c.style) << c.display;
        EXPECT_EQ(w.toolbar->xMacToolbar->iconSize().width(), c.icon) << c.size;
        // Swapping the two codes gives the setters new values to apply after building. Display
        // code 3 is not used as a size, so 0 takes its place: the last case ends with mode 1 and
        // size 0.
        w.toolbar->SetViewMode(c.size);
        w.toolbar->SetViewSize(c.display == 3 ? 0 : c.display);
        EXPECT_EQ(w.toolbar->ViewMode(), c.size);
        EXPECT_EQ(w.toolbar->ViewSize(), c.display == 3 ? 0 : c.display);
    }
}

TEST(CrossToolbarVBK, DelegateListsFollowTheDescriptions)
{
    ToolbarWindow w;
    w.build({ item(QStringLiteral("A"), 2), item(QStringLiteral("sep"), 1), item(QStringLiteral("flex"), 6),
        item(QStringLiteral("B"), 2), item(QStringLiteral("P"), 0), item(QStringLiteral("D"), 3),
        item(QStringLiteral("S"), 5) });
    const NSToolbarVBK& native = *w.toolbar->xMacToolbar;
    // The list keeps the order of the descriptions. Styles 1 and 5 both become the fixed space
    // identifier, which is why it appears twice.
    const QStringList allowed { QStringLiteral("A"), NSToolbarItemVBK::SpaceItemIdentifier,
        NSToolbarItemVBK::FlexibleSpaceItemIdentifier, QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("D"),
        NSToolbarItemVBK::SpaceItemIdentifier };
    EXPECT_EQ(native.Event_toolbarAllowedItemIdentifiers(), allowed);
    EXPECT_EQ(native.Event_toolbarDefaultItemIdentifiers(), allowed);
    // Only the toggles, style 2, can be selected.
    EXPECT_EQ(
        native.Event_toolbarSelectableItemIdentifiers(), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(native.Event_itemForItemIdentifier(QStringLiteral("none"), true), nullptr);
    // The fixed space identifier stands at positions 1 and 6, and the lookup answers with the
    // first.
    EXPECT_EQ(native.Event_itemForItemIdentifier(NSToolbarItemVBK::SpaceItemIdentifier, false), native.xItems[1]);
    // Spaces carry no label and report no clicks.
    EXPECT_EQ(native.xItems[1]->label(), QString());
    EXPECT_EQ(native.xItems[1]->ButtonInterface, nullptr);
    EXPECT_EQ(w.toolbar->xItems.size(), 7);
}

TEST(CrossToolbarVBK, ToggleItemsAreExclusiveAndAClickRaisesOneAction)
{
    ToolbarWindow w;
    w.build({ item(QStringLiteral("A"), 2, QStringLiteral("General")),
        item(QStringLiteral("B"), 2, QStringLiteral("Update")), item(QStringLiteral("P"), 0, QStringLiteral("Push")) });
    ShowAndWait(&w.window);
    w.toolbar->SetButtonPushed(QStringLiteral("A"), true);
    EXPECT_EQ(w.toolbar->xMacToolbar->selectedItemIdentifier(), QStringLiteral("A"));
    Click(w.buttonOf(QStringLiteral("B")), QPoint(5, 5));
    // A single entry also shows that SetButtonPushed above raised no action; only the click did.
    EXPECT_EQ(w.events.Events(), QStringList { QStringLiteral("Action:Update") });
    EXPECT_FALSE(w.toolbar->GetToolbarItemMac(QStringLiteral("A"))->isChecked());
    EXPECT_EQ(w.toolbar->xMacToolbar->selectedItemIdentifier(), QStringLiteral("B"));
    Click(w.buttonOf(QStringLiteral("P")), QPoint(5, 5));
    EXPECT_EQ(w.events.Events().last(), QStringLiteral("Action:Push"));
    // A push button does not stay checked, and pressing it leaves the selection on the toggle B.
    EXPECT_FALSE(w.toolbar->GetToolbarItemMac(QStringLiteral("P"))->isChecked());
    EXPECT_EQ(w.toolbar->xMacToolbar->selectedItemIdentifier(), QStringLiteral("B"));
}

TEST(CrossToolbarVBK, PressedIdentifierFindsTheLastButtonOrTheFirstDropDown)
{
    ToolbarWindow w;
    // The descriptions are filled in by hand and no toolbar is built, so this exercises the lookup
    // in ButtonPressed alone. Among the buttons sharing X the last one wins. For M a drop-down
    // goes before the plain button, and the first drop-down wins.
    w.toolbar->xItems = { item(QStringLiteral("X"), 0, QStringLiteral("first")),
        item(QStringLiteral("X"), 2, QStringLiteral("last")), item(QStringLiteral("M"), 0, QStringLiteral("plain")),
        item(QStringLiteral("M"), 3, QStringLiteral("menu")), item(QStringLiteral("M"), 3, QStringLiteral("menu2")) };
    int menus = 0;
    // The menu is passed as a reference to its owning pointer, so the handler can fill it or take
    // it away.
    w.toolbar->On.CreateMenuForItem = [&](CrossToolbarItemVBK* item, std::unique_ptr<QMenu>& menu) {
        ++menus;
        menu->addAction(item->Caption + QStringLiteral(" entry"));
    };
    PopupMenus popups(QStringLiteral("menu entry"));
    // The identifier is matched without regard to case, so "x" finds X.
    w.toolbar->ButtonPressed(QStringLiteral("x"));
    w.toolbar->ButtonPressed(QStringLiteral("M"));
    // With no entry to choose, the next menu counts as dismissed: it is created and shown, which
    // brings menus to 2, but no event follows.
    popups.Choose({});
    w.toolbar->ButtonPressed(QStringLiteral("M"));
    EXPECT_EQ(
        w.events.Events(), (QStringList { QStringLiteral("Action:last"), QStringLiteral("DropDown:menu:menu entry") }));
    EXPECT_EQ(menus, 2);
    // An owner that takes the menu away: as if dismissed, nothing raised and nothing popped.
    w.toolbar->On.CreateMenuForItem = [](CrossToolbarItemVBK*, std::unique_ptr<QMenu>& menu) { menu.reset(); };
    w.toolbar->ButtonPressed(QStringLiteral("M"));
    EXPECT_EQ(w.events.Events().size(), 2);
    EXPECT_EQ(popups.Shown().size(), 2);
}

TEST(CrossToolbarVBK, CaptionAndEnabledChangeEveryNativeItemButNotTheDescriptions)
{
    ToolbarWindow w;
    // Two items share one identifier, so a change by identifier has to reach both.
    w.build({ item(QStringLiteral("A"), 0, QStringLiteral("Save & Close")),
        item(QStringLiteral("A"), 0, QStringLiteral("Save & Close")) });
    NSToolbarItemVBK* first = w.toolbar->xMacToolbar->xItems[0];
    NSToolbarItemVBK* second = w.toolbar->xMacToolbar->xItems[1];
    EXPECT_EQ(first->label(), QStringLiteral("Save & Close"));
    // Qt reads a single ampersand in an action's text as a shortcut mark, so the text is stored
    // with it doubled while label gives back the plain caption.
    EXPECT_EQ(first->iconText(), QStringLiteral("Save && Close"));

    int changes = 0;
    QObject::connect(first, &QAction::changed, [&] { ++changes; });
    w.toolbar->SetButtonCaption(QStringLiteral("A"), QStringLiteral("Save & Close"));
    // Setting the caption an item already has must not emit changed, which would make the bar
    // update for nothing.
    EXPECT_EQ(changes, 0);
    w.toolbar->SetButtonCaption(QStringLiteral("a"), QStringLiteral("Done"));
    EXPECT_EQ(first->label(), QStringLiteral("Done"));
    EXPECT_EQ(second->paletteLabel(), QStringLiteral("Done"));
    EXPECT_EQ(w.toolbar->GetButtonCaption(QStringLiteral("A")), QStringLiteral("Done"));
    // After building, the native items hold the current caption and enabled state, and the
    // descriptions keep what they were created with. Current values have to be read through the
    // control.
    EXPECT_EQ(w.toolbar->xItems[0]->Caption, QStringLiteral("Save & Close"));

    w.toolbar->SetButtonEnabled(QStringLiteral("A"), false);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(w.toolbar->xItems[0]->Enabled);
}

TEST(CrossToolbarVBK, SpacesAreFixedAndAFlexibleSpacePushesTheRestToTheRightEdge)
{
    ToolbarWindow w;
    w.build({ item(QStringLiteral("A"), 0), item(QStringLiteral("s"), 5), item(QStringLiteral("B"), 0),
        item(QStringLiteral("f"), 6), item(QStringLiteral("C"), 0) });
    ShowAndWait(&w.window);
    NSToolbarVBK* bar = w.toolbar->xMacToolbar;
    EXPECT_EQ(bar->width(), w.window.width());
    QWidget* space = bar->widgetForAction(bar->xItems[1]);
    EXPECT_EQ(space->width(), NSToolbarItemVBK::SpaceWidth);
    // QRect::right is x + width - 1, so the added 1 gives the first pixel after the space; the
    // layout's spacing follows before B starts.
    EXPECT_EQ(w.buttonOf(QStringLiteral("B"))->x(), space->geometry().right() + 1 + bar->layout()->spacing());
    const QRect last = w.buttonOf(QStringLiteral("C"))->geometry();
    // C must end at the inner right edge of the bar, with two pixels of tolerance.
    EXPECT_GE(last.right(), bar->contentsRect().right() - bar->layout()->contentsMargins().right() - 2);
    EXPECT_GT(bar->widgetForAction(bar->xItems[3])->width(), 100);
}

TEST(CrossToolbarVBK, TheToolbarSitsAboveTheContentAndHidingItGivesTheSpaceBack)
{
    ToolbarWindow w;
    w.build({ item(QStringLiteral("A"), 0) });
    // Taken from the bar itself, because its height depends on the platform's style and fonts.
    const int barHeight = w.toolbar->xMacToolbar->height();
    ASSERT_GT(barHeight, 0);
    EXPECT_EQ(w.window.BarsHeightVBK(), barHeight);
    // The content moves down by the bar's height and the window grows by the same amount, so the
    // room for the content stays at 200.
    EXPECT_EQ(w.content->y(), 10 + barHeight);
    EXPECT_EQ(w.window.height(), 200 + barHeight);
    EXPECT_TRUE(w.toolbar->Visible());

    // The menu command toggles the bar: hiding it moves the content back to 10 and shrinks the
    // window to 200.
    w.window.HandleMenuItem(QStringLiteral("ViewHideShowToolbar"));
    EXPECT_FALSE(w.toolbar->Visible());
    EXPECT_EQ(w.content->y(), 10);
    EXPECT_EQ(w.window.height(), 200);

    // Building again replaces the toolbar and keeps the earlier descriptions in front.
    w.build({ item(QStringLiteral("B"), 0) });
    EXPECT_EQ(w.toolbar->xItems.size(), 2);
    // The control's list has grown to A and B, but the new native toolbar holds just the items
    // passed to this build.
    EXPECT_EQ(w.toolbar->xMacToolbar->xItems.size(), 1);
    // The earlier toolbar must have left the window by the time the build returns, or its height
    // could be counted along with the new one.
    EXPECT_EQ(w.window.findChildren<NSToolbarVBK*>().size(), 1);
    EXPECT_EQ(w.content->y(), 10 + barHeight);
}

TEST(CrossToolbarVBK, AWindowAtItsMinimumHeightGrowsByTheBarOnce)
{
    ToolbarWindow w;
    w.window.setMinimumSize(400, 200);
    w.build({ item(QStringLiteral("A"), 0) });
    const int barHeight = w.toolbar->xMacToolbar->height();
    // The minimum grows with the bar, so the content cannot be squeezed below the 200 it was
    // promised.
    EXPECT_EQ(w.window.minimumHeight(), 200 + barHeight);
    // Raising the minimum height makes Qt enlarge a window that is too small. The bar's height
    // must not be added again on top of that, which would give 200 + 2 * barHeight.
    EXPECT_EQ(w.window.height(), 200 + barHeight);
}

TEST(CrossToolbarVBK, CreateToolbarClosesAGivenFrameworkToolbarAndNeedsAWindow)
{
    ToolbarWindow w;
    auto* fw = new FwToolbarVBK(&w.window);
    ShowAndWait(&w.window);
    ASSERT_TRUE(fw->isVisible());
    // The first true makes the toolbar customizable, and the false just before the items leaves it
    // hidden.
    w.toolbar->CreateToolbar(fw, QStringLiteral("id"), true, false, 0, 0, false, { item(QStringLiteral("A"), 0) });
    EXPECT_FALSE(fw->isVisible());
    EXPECT_TRUE(w.toolbar->IsCustomizable());
    EXPECT_FALSE(w.toolbar->Visible());

    // Without a parent there is no window to put a toolbar in.
    CrossToolbarVBK orphan(nullptr);
    EXPECT_THROW(
        orphan.CreateToolbar(nullptr, QStringLiteral("id"), false, false, 0, 0, true, { item(QStringLiteral("A"), 0) }),
        NilObjectException);
    // The exception comes after the descriptions were stored and before a native toolbar was made,
    // so the control keeps the item but has no toolbar.
    EXPECT_EQ(orphan.xItems.size(), 1);
    EXPECT_EQ(orphan.xMacToolbar, nullptr);
}

TEST(CrossToolbarVBK, OpensWithItsWindowAndClosesWhenTheWindowReallyCloses)
{
    ToolbarWindow w;
    w.toolbar->On.Open = w.events.Recorder(QStringLiteral("Open"));
    // This request follows Open and is the place where an owner can build its toolbar.
    w.toolbar->On.RequestToolbarDetails = [&w] {
        w.events.Record(QStringLiteral("RequestToolbarDetails"));
        w.build({ item(QStringLiteral("A"), 0) });
    };
    w.toolbar->On.Close = w.events.Recorder(QStringLiteral("Close"));
    ShowAndWait(&w.window);
    w.window.hide();
    w.window.show();
    // Hiding and showing the window again neither closes the control nor opens it a second time.
    EXPECT_EQ(w.events.Events(), (QStringList { QStringLiteral("Open"), QStringLiteral("RequestToolbarDetails") }));
    EXPECT_TRUE(w.toolbar->Visible());
    w.window.close();
    EXPECT_EQ(w.events.Events().last(), QStringLiteral("Close"));
}

TEST(CrossToolbarVBK, IconsShowTheMemberOfTheWindowsScreenScale)
{
    ToolbarWindow w;
    const auto icon = std::make_shared<CrossToolbarItemVBK>(
        QStringLiteral("A"), QStringLiteral("A"), QVariant(), twoColourIcon(), 0, true, false);
    w.build({ icon });
    ShowAndWait(&w.window);
    const QImage shown = w.buttonOf(QStringLiteral("A"))->icon().pixmap(QSize(16, 16)).toImage();
    // Above a ratio of 1 the blue 2x member is expected, otherwise the red one.
    const bool twoX = qGuiApp->devicePixelRatio() > 1;
    EXPECT_EQ(QColor(shown.pixel(0, 0)), twoX ? QColor(Qt::blue) : QColor(Qt::red));
}

TEST(NSToolbarVBK, ScalingPicksTheIconMember)
{
    // The scaling is passed in directly, so both members are covered whatever screen the test runs
    // on.
    for (int scaling : { 1, 2 }) {
        NSToolbarVBK toolbar(QStringLiteral("t"));
        auto description = std::make_shared<CrossToolbarItemVBK>(
            QStringLiteral("A"), QStringLiteral("A"), QVariant(), twoColourIcon(), 0, true, false);
        toolbar.AddItemVBK(nullptr, *description, scaling);
        const QImage shown = toolbar.xItems[0]->image().pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(QColor(shown.pixel(0, 0)), scaling == 2 ? QColor(Qt::blue) : QColor(Qt::red)) << scaling;
    }
}

TEST(FwToolbarVBK, ButtonsDoubleAmpersandsMapStylesAndReportTheirName)
{
    FwToolbarVBK toolbar;
    struct Case
    {
        int style;
        int built;
    };
    // Style 1 is built as 5; the other styles are kept as they are.
    const Case cases[] = { { 0, 0 }, { 1, 5 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 6, 6 } };
    for (const Case& c : cases) {
        // The description for style 4 is the disabled one, and every description asks to be
        // pushed, which takes effect for style 2 alone.
        CrossToolbarItemVBK description(QStringLiteral("id%1").arg(c.style), QStringLiteral("A & B"), QVariant(c.style),
            nullptr, c.style, c.style != 4, true);
        toolbar.AddItemVBK(nullptr, description);
        // The button just added is the last action, and the toolbar creates its actions as
        // ToolButton, which is what the cast relies on.
        auto* button = static_cast<FwToolbarVBK::ToolButton*>(toolbar.actions().last());
        EXPECT_EQ(button->Style, c.built) << c.style;
        EXPECT_EQ(button->Pushed(), c.built == 2) << c.style;
        EXPECT_EQ(button->isEnabled(), c.style != 4);
        EXPECT_EQ(button->text(), QStringLiteral("A && B"));
        EXPECT_EQ(button->data(), QVariant(c.style));
    }
    struct Recorder : ButtonInterfaceVBK
    {
        QStringList pressed;
        void ButtonPressed(const QString& identifier) override { pressed << identifier; }
        void DropDownMenuAction(QAction*, QAction* hit) override { pressed << hit->text(); }
    } recorder;
    // With no ButtonInterface set, an action throws instead of being dropped in silence.
    EXPECT_THROW(toolbar.Event_Action(toolbar.actions().first()), NilObjectException);
    toolbar.ButtonInterface = &recorder;
    // The first five cases sit at the index equal to their style, so index 2 is the button named
    // id2.
    toolbar.actions()[2]->trigger();
    QAction hit(QStringLiteral("entry"));
    toolbar.Event_DropDownMenuAction(toolbar.actions()[3], &hit);
    EXPECT_EQ(recorder.pressed, (QStringList { QStringLiteral("id2"), QStringLiteral("entry") }));
}

// Above one device pixel to a point, fractional ratios included, both toolbars show their icons from the 2x member
// scaled to the device pixels, never the 1x member stretched (the window tests' runs at 1 and 2, and the runs
// labelled "fractional" at 1.25, 1.5 and 1.75).
TEST(ToolbarIconsAtEveryScale, IconsComeFromThe2xMemberAboveOneDevicePixelToAPoint)
{
    ToolbarWindow w;
    const auto description = std::make_shared<CrossToolbarItemVBK>(
        QStringLiteral("A"), QStringLiteral("A"), QVariant(), twoColourIcon(), 0, true, false);
    w.build({ description });
    auto* fwToolbar = new FwToolbarVBK(&w.window);
    fwToolbar->AddItemVBK(nullptr, *description);
    ShowAndWait(&w.window);
    const qreal ratio = w.window.devicePixelRatioF();
    // The icon's side in device pixels: 16 points give 20 at a ratio of 1.25, 24 at 1.5 and 28 at
    // 1.75.
    const int side = int(std::lround(16 * ratio));
    const QColor member = ratio > 1 ? QColor(Qt::blue) : QColor(Qt::red);
    // Scaling is a whole number that picks the member, so a ratio of 1.25 already gives 2.
    EXPECT_EQ(w.toolbar->Scaling, ratio > 1 ? 2 : 1) << ratio;
    for (const QIcon& icon : { w.buttonOf(QStringLiteral("A"))->icon(), fwToolbar->actions().constFirst()->icon() }) {
        const QImage shown = icon.pixmap(QSize(16, 16), ratio).toImage();
        EXPECT_EQ(shown.size(), QSize(side, side)) << ratio;
        // The middle pixel is used because scaling may blend the colour at the edges.
        EXPECT_EQ(QColor(shown.pixel(side / 2, side / 2)), member) << ratio;
    }
}

} // namespace
