/*
 * Checks the main window as it stands with no image loaded: where its controls lie, what they
 * start with, what can be typed into them and how indexed controls are looked up. Each test builds
 * a window of its own through the fixture, so no test depends on another having run. The geometry
 * tests hold expected rectangles in tables and compare them, in window coordinates, with what
 * WindowRect reports for a control found by its object name. Tests that depend on layout or
 * painting show the window first; the others read the controls directly. The table loops use
 * EXPECT checks that print the control's name, so one wrong row does not hide the rows after it.
 */
#include "MainWindowFixture.h"

#include "mainwindow/ProgressWheel.h"
#include "platform/Exceptions.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/AlertCanvas.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/controls/TexturedButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using Form = MainWindowFixture;

// The name is the control's Qt object name, not its accessor, so renaming the object breaks the
// lookup even where the accessor still works.
struct Placed
{
    const char* name;
    QRect designRect;
};

// One or more controls of every container, in window coordinates at the design size.
const Placed kDesign[] = {
    { "cvsPreview", { 0, 0, 650, 264 } },
    { "cvsBlackToolbar", { 0, 264, 650, 36 } },
    { "btnActualSize", { 548, 273, 91, 19 } },
    { "lblPreview", { 12, 275, 42, 14 } },
    { "chkLivePreview", { 66, 274, 37, 16 } },
    { "sldZoom", { 258, 276, 116, 13 } },
    { "lstFiles", { 0, 300, 195, 262 } },
    { "cvsPageLayout", { 196, 300, 80, 24 } },
    { "cvsPageOther", { 566, 300, 84, 24 } },
    { "panMain", { 196, 324, 454, 227 } },
    { "cvsUtilityBar", { 196, 551, 324, 49 } },
    { "cvsUtilityBarStart", { 520, 551, 106, 49 } },
    { "cvsUtilityBarEndcap", { 626, 551, 24, 49 } },
    { "cvsImagesAdd", { 0, 562, 39, 38 } },
    { "cvsImagesRemove", { 39, 562, 39, 38 } },
    { "cvsImagesSpacer", { 78, 562, 117, 38 } },
    { "arwBusy", { 167, 573, 16, 16 } },
    { "txtScaleWidth", { 330, 368, 50, 22 } },
    { "cvsNewAngle", { 406, 474, 26, 26 } },
    { "panFormatOptions", { 196, 481, 454, 69 } },
    { "sldJPEGQualityUnchanged", { 330, 489, 185, 23 } },
    { "chkGIFPreserveAnimation", { 330, 488, 300, 20 } },
    { "txtCropBottom", { 399, 430, 42, 22 } },
    { "cvsLevelsHue", { 328, 442, 204, 23 } },
    { "txtSharpenSigma", { 541, 430, 42, 22 } },
    { "radTransparencyMode_0", { 216, 336, 418, 20 } },
    { "cvsBackgroundColor", { 339, 517, 20, 20 } },
};

// Searches all descendants of the window, so a control is found however deeply its containers
// nest. A miss is recorded as a failure with the name, and null is returned: the ASSERT macros
// cannot be used in a function that returns a value.
QWidget* control(wndMain* window, const char* name)
{
    auto* found = window->findChild<QWidget*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST_F(Form, ABuiltWindowIsHiddenAtItsDesignSizeWithNothingLoaded)
{
    wndMain* window = NewMainWindow(false);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarnwick");
    // The size is read from the content, not the window, because the window's own height also
    // includes the menu bar.
    EXPECT_EQ(window->Content()->size(), QSize(650, 600));
    // The menu bar sits above the content and adds its height to the window's limits.
    EXPECT_EQ(window->minimumSize(), QSize(650, 600 + window->BarsHeightVBK()));
    // The same bar height is added to both limits: a bar 22 high would give a minimum height of
    // 622 and a maximum of 32022.
    EXPECT_EQ(window->maximumSize(), QSize(32000, 32000 + window->BarsHeightVBK()));
    // Nothing may be under way or chosen yet: no intake thread, no preview thread, no preset, no
    // destination, and an aspect source of 0 by 0.
    EXPECT_TRUE(window->Intake().xThreadAddItems().isEmpty());
    EXPECT_EQ(window->Preview().xPreviewThread(), nullptr);
    EXPECT_EQ(window->Binding().xPresetRef(), nullptr);
    EXPECT_FALSE(window->RunStart().SavedDestination().has_value());
    EXPECT_EQ(window->Binding().AspectSourceWidth(), 0);
    EXPECT_EQ(window->Binding().AspectSourceHeight(), 0);
    EXPECT_FALSE(window->Binding().AssigningValues());
    EXPECT_TRUE(window->HasCloseBoxVBK());
    EXPECT_TRUE(window->HasMinimizeBoxVBK());
    EXPECT_TRUE(window->HasMaximizeBoxVBK());
}

// At the design size every page, and every format's options, shows each of its controls within the window and
// uncut by the container that holds it.
TEST_F(Form, EveryPageShowsItsControlsInside)
{
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    QWidget* content = window->Content();
    for (int page = 0; page < window->panMain()->count(); ++page) {
        window->panMain()->setCurrentIndex(page);
        // Every format is paired with every page, 6 pages by 4 option sets, so 24 combinations are
        // looked at.
        for (int format = 0; format < window->panFormatOptions()->count(); ++format) {
            window->panFormatOptions()->setCurrentIndex(format);
            for (QWidget* w : content->findChildren<QWidget*>()) {
                // Leaves out controls on stack pages that are not current and controls hidden on
                // purpose. Asking relative to the content judges each by its own and its
                // containers' state up to there.
                if (!w->isVisibleTo(content))
                    continue;
                // A widget's geometry is in its parent's coordinates, the same system as the
                // parent's rect, so the two compare directly; a control reaching past that rect
                // would be drawn cut off.
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                    << qPrintable(w->objectName()) << " on page " << page << ", options " << format;
                EXPECT_TRUE(content->rect().contains(WindowRect(window, w)))
                    << qPrintable(w->objectName()) << " on page " << page << ", options " << format;
            }
        }
    }
}

// The locks: the preview takes the extra height, the list the extra width; the settings side moves with the
// bottom-right corner; the dark bar's right group moves with its right edge.
TEST_F(Form, ControlsFollowTheirLocksWhenTheWindowGrows)
{
    // Expected places after the window has grown by 100 in one direction only: wider by 100, or
    // taller by 100, each measured from the design size.
    struct Grown
    {
        const char* name;
        QRect wider;
        QRect taller;
    };
    // For example, sldZoom starts at 258, 276: it moves to x 358 in the wider window and to y 376
    // in the taller one, its size unchanged. lstFiles goes from 195 to 295 wide, but in the taller
    // window it keeps its height of 262 and only moves down, from y 300 to 400.
    const Grown table[] = {
        { "cvsPreview", { 0, 0, 750, 264 }, { 0, 0, 650, 364 } },
        { "cvsBlackToolbar", { 0, 264, 750, 36 }, { 0, 364, 650, 36 } },
        { "lblPreview", { 12, 275, 42, 14 }, { 12, 375, 42, 14 } },
        { "chkLivePreview", { 66, 274, 37, 16 }, { 66, 374, 37, 16 } },
        { "btnActualSize", { 648, 273, 91, 19 }, { 548, 373, 91, 19 } },
        { "sldZoom", { 358, 276, 116, 13 }, { 258, 376, 116, 13 } },
        { "lstFiles", { 0, 300, 295, 262 }, { 0, 400, 195, 262 } },
        { "cvsPageLayout", { 296, 300, 80, 24 }, { 196, 400, 80, 24 } },
        { "panMain", { 296, 324, 454, 227 }, { 196, 424, 454, 227 } },
        { "txtScaleWidth", { 430, 368, 50, 22 }, { 330, 468, 50, 22 } },
        { "cvsUtilityBar", { 296, 551, 324, 49 }, { 196, 651, 324, 49 } },
        { "cvsImagesAdd", { 0, 562, 39, 38 }, { 0, 662, 39, 38 } },
        { "cvsImagesSpacer", { 78, 562, 217, 38 }, { 78, 662, 117, 38 } },
        { "arwBusy", { 267, 573, 16, 16 }, { 167, 673, 16, 16 } },
    };
    wndMain* window = NewMainWindow(false);
    GuiTestKit::ShowAndWait(window); // a hidden window lays out its content only when shown
    // Taken from the shown window, so the menu bar's height is already in it and the steps of 100
    // go to the content alone.
    const QSize design = window->size();
    window->resize(design + QSize(100, 0));
    for (const Grown& g : table)
        EXPECT_EQ(WindowRect(window, control(window, g.name)), g.wider) << g.name << " wider";
    // Grows from the design size, not from the wider one, so the width is back at its design value
    // and only the height differs.
    window->resize(design + QSize(0, 100));
    for (const Grown& g : table)
        EXPECT_EQ(WindowRect(window, control(window, g.name)), g.taller) << g.name << " taller";
    // Back at the design size each control must be exactly where it was designed, which shows that
    // resizing leaves no drift behind. This pass uses the longer table, which also covers controls
    // on other settings pages.
    window->resize(design);
    for (const Placed& p : kDesign)
        EXPECT_EQ(WindowRect(window, control(window, p.name)), p.designRect) << p.name << " back";
}

TEST_F(Form, ControlsStartWithTheirRangesAndStates)
{
    wndMain* window = NewMainWindow(false);
    // The live flag is Qt's tracking: with it off, a slider reports a new value when the handle is
    // released, not during the drag.
    struct Slider
    {
        QSlider* slider;
        int maximum, value;
        bool live, enabled;
    };
    // The sliders that run to 200 start in the middle, at 100; the others start at 0. Sepia and
    // hue also start disabled.
    const Slider sliders[] = {
        { window->sldJPEGQuality(), 100, 0, true, true },
        { window->sldJPEGQualityUnchanged(), 100, 0, true, true },
        { window->cvsSepiaLevel(), 100, 0, false, false },
        { window->cvsLevelsBrightness(), 200, 100, false, true },
        { window->cvsLevelsSaturation(), 200, 100, false, true },
        { window->cvsContrastLevel(), 200, 100, false, true },
        { window->cvsLevelsHue(), 360, 0, false, false },
    };
    for (const Slider& s : sliders) {
        SCOPED_TRACE(s.slider->objectName().toStdString());
        EXPECT_EQ(s.slider->minimum(), 0);
        EXPECT_EQ(s.slider->maximum(), s.maximum);
        EXPECT_EQ(s.slider->value(), s.value);
        EXPECT_EQ(s.slider->hasTracking(), s.live);
        EXPECT_EQ(s.slider->isEnabled(), s.enabled);
        EXPECT_EQ(s.slider->pageStep(), 20);
    }
    EXPECT_EQ(window->sldZoom()->Value(), 100);
    EXPECT_EQ(window->sldZoom()->Maximum(), 200);
    EXPECT_FALSE(window->chkLivePreview()->Value());
    EXPECT_EQ(window->lblPreviewStatus()->text(), "Off");
    EXPECT_EQ(window->lblZoom()->text(), "Zoom: 100%");
    EXPECT_EQ(window->panMain()->count(), 6);
    EXPECT_EQ(window->panMain()->currentIndex(), 0);
    EXPECT_EQ(window->panFormatOptions()->count(), 4);
    EXPECT_EQ(window->panFormatOptions()->currentIndex(), 0);
    // Exactly one page button is down, and it must agree with the page shown: cvsPageLayout goes
    // with index 0 above.
    for (CustomBevelButtonVBK* button : window->PageButtons())
        EXPECT_EQ(button->Value(), button == window->cvsPageLayout()) << button->objectName().toStdString();
    // This button ends at the window's right edge, 566 + 84 = 650, and has no border there, unlike
    // cvsPageEffects.
    EXPECT_FALSE(window->cvsPageOther()->HasRightBorder());
    EXPECT_TRUE(window->cvsPageEffects()->HasRightBorder());
    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list of mixed pointer types has no common type to deduce.
    for (QWidget* disabled : std::initializer_list<QWidget*> { window->txtNewAngle(), window->cvsNewAngle(),
             window->popCropMode(), window->txtCropTop(), window->txtBlurSigma(), window->txtRenameFileName(),
             window->popRenamePrependage(), window->popRenameAppendage(), window->cvsImagesRemove() })
        EXPECT_FALSE(disabled->isEnabled()) << disabled->objectName().toStdString();
    EXPECT_EQ(window->txtNewAngle()->text(), "0");
    // None of the four is checked at the start; an exclusive group allows that until the first one
    // is chosen.
    for (int member = 0; member < 4; ++member)
        EXPECT_FALSE(window->radTransparencyMode(member)->isChecked());
    EXPECT_FALSE(window->cvsBackgroundColor()->HasColor());
    EXPECT_TRUE(window->cvsBackgroundColor()->AllowPicking);
    EXPECT_TRUE(window->arwBusy()->isHidden());
    // Both timers stand still until there is work for them to watch.
    EXPECT_FALSE(window->tmrThreadCheckAdd()->isActive());
    EXPECT_FALSE(window->tmrThreadCheckPreview()->isActive());
    EXPECT_EQ(window->tmrThreadCheckAdd()->interval(), 10);
    EXPECT_EQ(window->popNewImageFormat()->count(), 0);
    EXPECT_EQ(window->lstFiles()->ListCount(), 0);
    EXPECT_EQ(window->lstFiles()->DefaultRowHeight(), 46);
    EXPECT_EQ(window->cvsUtilityBarStart()->Caption(), "Start Processing");
    // The trailing space is part of the expected caption.
    EXPECT_EQ(window->chkAutoLevel()->text(), "Auto-level ");
    // With no focus policy, neither a click nor the Tab key moves the keyboard focus to these two
    // controls.
    EXPECT_EQ(window->btnSizePresets()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->sldZoom()->focusPolicy(), Qt::NoFocus);
}

// The list opens with the window, before it is shown: a row added in between keeps its data through the first show,
// and the cell text takes the list's "System" font.
TEST_F(Form, TheListIsOpenBeforeTheWindowShows)
{
    wndMain* window = NewMainWindow();
    SidebarListbox* list = window->lstFiles();
    EXPECT_EQ(list->CellTextFont(), "System");
    EXPECT_EQ(list->CellTextSize(), 0);
    list->AddRowSmartVBK(QStringLiteral("early"), false, 7, nullptr, 0);
    GuiTestKit::ShowAndWait(window);
    // The tag given before the show must come back unchanged; a list set up again by the first
    // show would have lost the row.
    EXPECT_EQ(list->RowTag(0), QVariant(7));
}

// The size-presets button has no caption: the arrow of its menu is all that tells the user what it does.
TEST_F(Form, SizePresetsButtonShowsItsMenuArrow)
{
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    const QImage face = GuiTestKit::Grab(window->btnSizePresets());
    // The reference colour comes from just left of the square scanned below, x and y from 5 to 16,
    // so it stands for the bare face.
    const QColor plain = GuiTestKit::PixelAt(face, { 4, 11 });
    int marked = 0;
    for (int y = 5; y < 17; ++y) {
        // Each comparison adds 1 when the pixel is more than 80 away from the face colour, so
        // slight shading does not count. At least 6 of the 144 pixels must stand out.
        for (int x = 5; x < 17; ++x)
            marked += GuiTestKit::ColorDistance(GuiTestKit::PixelAt(face, { x, y }), plain) > 80;
    }
    EXPECT_GE(marked, 6) << "face colour " << plain.name().toStdString();
}

// What a user can type: digits only, up to the field's limit.
TEST_F(Form, NumberFieldsTakeDigitsUpToTheirLimit)
{
    wndMain* window = NewMainWindow(false);
    window->chkChangeAngle()->setChecked(true);
    // Fields such as this one start disabled, and a disabled widget ignores key events, so the
    // typing below would leave no text.
    window->txtNewAngle()->setEnabled(true);
    window->txtCropLeft()->setEnabled(true);
    window->txtRenameFileName()->setEnabled(true);
    struct Typing
    {
        TextFieldUndo* field;
        QString typed;
        QString shown;
    };
    // Letters are dropped one by one while the digits around them stay, so 9a8b7 becomes 987.
    // Digits past the limit are refused: five fit the scale width, three the angle, four the crop.
    // The file name is the contrast, taking letters, spaces and brackets as typed.
    const Typing table[] = {
        { window->txtScaleWidth(), "1234567", "12345" },
        { window->txtScaleHeight(), "9a8b7", "987" },
        { window->txtNewAngle(), "4567", "456" },
        { window->txtCropLeft(), "12345", "1234" },
        { window->txtRenameFileName(), "holiday 2024 (1)", "holiday 2024 (1)" },
    };
    for (const Typing& t : table) {
        // Text already there would use up part of the limit: the angle starts as "0", which would
        // leave room for only two of its three digits.
        t.field->clear();
        QTest::keyClicks(t.field, t.typed);
        EXPECT_EQ(t.field->text(), t.shown) << t.field->objectName().toStdString();
    }
}

TEST_F(Form, ArrayAccessorsFindMembersByIndex)
{
    wndMain* window = NewMainWindow(false);
    EXPECT_EQ(window->lblInfo(5)->text(), "Background color:");
    EXPECT_EQ(window->lblInfo(17)->text(), "°");
    EXPECT_EQ(window->lblInfo(34)->text(), "Sigma:");
    EXPECT_TRUE(window->lblInfo(19)->isHidden());
    EXPECT_EQ(window->radTransparencyMode(2)->text(), "Export mask only");
    EXPECT_EQ(window->radTransparencyMode(2)->property("memberIndex").toInt(), 2);
    EXPECT_EQ(WindowRect(window, window->sepMain(3)), QRect(216, 444, 414, 2));
    EXPECT_NE(window->cvsAlert(0), nullptr);
    // The label indexes have gaps: 5 and 17 exist but 6 does not, and 28 is missing below 34. Code
    // that walks the range must expect the exception, not a null pointer. A hidden label such as
    // 19 still counts as present.
    for (int missing : { -1, 6, 28, 35 })
        EXPECT_THROW(window->lblInfo(missing), OutOfBoundsException) << missing;
    EXPECT_THROW(window->radTransparencyMode(4), OutOfBoundsException);
    EXPECT_THROW(window->cvsAlert(1), OutOfBoundsException);
}

TEST_F(Form, RadioButtonsOfTheOtherPageAreOneGroup)
{
    wndMain* window = NewMainWindow(false);
    // Checked first so that there is something to clear: with only member 2 set, buttons that do
    // not exclude each other would pass as well.
    window->radTransparencyMode(0)->setChecked(true);
    window->radTransparencyMode(2)->setChecked(true);
    for (int member = 0; member < 4; ++member)
        EXPECT_EQ(window->radTransparencyMode(member)->isChecked(), member == 2) << member;
}
