/*
 * Checks how a target size and a rotation angle are worked out and kept in step. The SizePresets
 * tests call the arithmetic and the preset list directly. The window tests change a real main
 * window's controls and compare places that must agree: the controls themselves, the current
 * preset, and the binding, which holds the pair of sizes that the aspect lock works from. SizeMenu
 * answers the size menu in place of a user. Steps within a window test build on the state left by
 * earlier ones, so their order matters.
 */
#include "MainWindowFixture.h"

#include "job/CoreEngine.h"
#include "mainwindow/SizePresets.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/MenuPopup.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

namespace {

using Scaling = MainWindowFixture;
using Rotation = MainWindowFixture;

// Searches depth first and returns the first match. An entry that opens a submenu is only
// descended into, so its own caption never matches. A text that is nowhere in the menu gives
// nullptr, which SizeMenu returns just as it does for a dismissal.
QAction* findEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = findEntry(action->menu(), text))
                return found;
        } else if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Chooses the entry with the given text anywhere in a popped-up menu, its submenus included; dismisses the menu
// when the text is empty.
class SizeMenu
{
public:
    QString Choose;
    int Shown = 0;

private:
    // The lambda reads Choose at each popup, so a test can dismiss one menu and pick from the next
    // with the same object. It captures this, so a SizeMenu must stay where it was made.
    MenuPopup::ScopedRunner m_runner { [this](QMenu* menu, QPoint) {
        ++Shown;
        return Choose.isEmpty() ? nullptr : findEntry(menu, Choose);
    } };
};

} // namespace

TEST(SizePresets, MatchingSizeKeepsTheRecordedRatio)
{
    struct Case
    {
        int value, numerator, denominator;
        std::optional<int> size;
    };
    // The expected size is value * numerator / denominator: 800 * 1200 / 1600 = 600, and 1000 *
    // 1600 / 1200 = 1333.3 gives 1333. A zero numerator still gives a size, 0, while a zero
    // denominator gives none. In the last row the product is 9,999,900,000 or so, beyond a 32-bit
    // int, and the result is held at 99999.
    const Case cases[] = {
        { 800, 1200, 1600, 600 }, { 1000, 1600, 1200, 1333 }, { 45, 728, 90, 364 }, { 100, 90, 728, 12 },
        { 0, 3, 4, 0 }, { 5, 0, 4, 0 }, { 7, 4, 0, std::nullopt }, { 600, -1, 300, std::nullopt },
        { 600, 300, -1, std::nullopt }, // a side not given keeps no ratio
        { 99999, 99999, 1, 99999 }, // no overflow past the field's range
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizePresets::MatchingSize(c.value, c.numerator, c.denominator), c.size) << c.value;
}

TEST(SizePresets, UnitCaptionsAndTheTwentyEightSizes)
{
    // The indexes are the values of ScaleMode, so 2 must stay the one for exact pixels; an index
    // past the last mode has no caption.
    EXPECT_EQ(SizePresets::UnitCaption(0), QStringLiteral("%"));
    EXPECT_EQ(SizePresets::UnitCaption(1), QStringLiteral("max. pixels"));
    EXPECT_EQ(SizePresets::UnitCaption(2), QStringLiteral("pixels"));
    EXPECT_EQ(SizePresets::UnitCaption(3), std::nullopt);

    QStringList captions;
    QStringList lines;
    for (const SizePresets::Group& group : SizePresets::Groups()) {
        captions << group.caption;
        for (const SizePresets::Entry& entry : group.entries) {
            const auto size = SizePresets::ParseTag(entry.tag);
            // Stops the test here if a tag does not parse, because the next line dereferences the
            // size.
            ASSERT_TRUE(size) << entry.tag.toStdString();
            // Joins the visible text with the size parsed from the tag, so an entry whose caption
            // and tag disagree shows up as a wrong line.
            lines << QStringLiteral("%1|%2x%3").arg(entry.text).arg(size->first).arg(size->second);
        }
    }
    EXPECT_EQ(captions,
        (QStringList {
            "Full Screen (4:3)", "Widescreen (16:10)", "Web Banners/Buttons", "Web Popups", "Web Skyscrapers" }));
    EXPECT_EQ(lines,
        (QStringList { "320x240|320x240", "640x480|640x480", "800x600|800x600", "1024x768|1024x768",
            "1280x960|1280x960", "1400x1050|1400x1050", "1600x1200|1600x1200", "1280x800|1280x800", "1440x900|1440x900",
            "1680x1050|1680x1050", "1920x1200|1920x1200", "Leaderboard (728x90)|728x90", "Full Banner (468x60)|468x60",
            "Half Banner (234x60)|234x60", "Large Button (120x90)|120x90", "Medium Button (120x60)|120x60",
            "Micro Bar (88x31)|88x31", "Micro Button (80x15)|80x15", "Vertical Banner (120x240)|120x240",
            "Square Button (125x125)|125x125", "Large Rectangle (336x280)|336x280",
            "Medium Rectangle (300x250)|300x250", "Square Pop-up (250x250)|250x250",
            "Vertical Rectangle (240x400)|240x400", "Rectangle (180x150)|180x150", "Thin Skyscraper (120x600)|120x600",
            "Wide Skyscraper (160x600)|160x600", "Half-page (300x600)|300x600" }));
    EXPECT_EQ(SizePresets::ParseTag(QString()), std::nullopt);
}

TEST_F(Scaling, TheLockedSideFollowsTheRecordedPairAndAZeroSideLeavesItAlone)
{
    wndMain* window = NewMainWindow();
    TWSettings& p = *CoreEngine::GetCurrentPreset();
    window->txtScaleWidth()->setText(QStringLiteral("1600"));
    window->txtScaleHeight()->setText(QStringLiteral("1200"));
    // Checking the lock records the two sizes as they stand, so both fields must be filled first.
    window->chkAspectLock()->setChecked(true);
    EXPECT_EQ(window->Binding().AspectSourceWidth(), 1600);
    EXPECT_EQ(window->Binding().AspectSourceHeight(), 1200);

    window->txtScaleWidth()->setText(QStringLiteral("800"));
    EXPECT_EQ(window->txtScaleHeight()->text(), QStringLiteral("600"));
    EXPECT_EQ(p.ScaleNewHeight, 600);
    // Editing the height drives the width by the same pair turned round: 1000 * 1600 / 1200 =
    // 1333.3, so 1333.
    window->txtScaleHeight()->setText(QStringLiteral("1000"));
    EXPECT_EQ(window->txtScaleWidth()->text(), QStringLiteral("1333"));
    EXPECT_EQ(std::pair(p.ScaleNewWidth, p.ScaleNewHeight), std::pair(1333, 1000));

    // Unlocked, the sides are independent; locking again records the sizes of that moment.
    window->chkAspectLock()->setChecked(false);
    window->txtScaleWidth()->setText(QStringLiteral("0"));
    EXPECT_EQ(window->txtScaleHeight()->text(), QStringLiteral("1000"));
    window->chkAspectLock()->setChecked(true);
    window->txtScaleHeight()->setText(QStringLiteral("50")); // the recorded width side is 0: no ratio to keep
    EXPECT_EQ(window->txtScaleWidth()->text(), QStringLiteral("0"));
    EXPECT_EQ(p.ScaleNewWidth, 0);
    EXPECT_EQ(p.ScaleNewHeight, 50);
}

TEST_F(Scaling, TheMethodSetsTheCaptionsAndAChosenSizeSetsExactPixels)
{
    wndMain* window = NewMainWindow();
    TWSettings& p = *CoreEngine::GetCurrentPreset();
    // Starts from percent, so that the later change to pixels can only come from the chosen size.
    SelectTag(window->popScalingUnits(), 0);
    EXPECT_EQ(window->lblWidthUnits()->text(), QStringLiteral("%"));
    EXPECT_EQ(window->lblHeightUnits()->text(), QStringLiteral("%"));
    // Switched off here to show further down that choosing a size fills in the width without
    // switching its scaling on.
    window->chkScaleWidth()->setChecked(false);

    SizeMenu menus; // dismissed: nothing changes
    window->btnSizePresets_Action();
    EXPECT_EQ(menus.Shown, 1);
    EXPECT_EQ(p.ScaleMode, 0);
    menus.Choose = QStringLiteral("Leaderboard (728x90)");
    window->btnSizePresets_Action();
    EXPECT_EQ(window->popScalingUnits()->currentText(), QStringLiteral("Pixels"));
    EXPECT_EQ(window->lblWidthUnits()->text(), QStringLiteral("pixels"));
    EXPECT_EQ(window->txtScaleWidth()->text(), QStringLiteral("728"));
    EXPECT_EQ(window->txtScaleHeight()->text(), QStringLiteral("90"));
    EXPECT_EQ(std::tuple(p.ScaleMode, p.ScaleNewWidth, p.ScaleNewHeight), std::tuple(2, 728, 90));
    // The chosen size becomes the recorded pair even though the lock is off at this point.
    EXPECT_EQ(
        std::pair(window->Binding().AspectSourceWidth(), window->Binding().AspectSourceHeight()), std::pair(728, 90));
    EXPECT_FALSE(p.ScaleWidthEnabled);
    // Filling the fields from code must not leave the binding marked as still assigning values.
    EXPECT_FALSE(window->Binding().AssigningValues());

    window->chkAspectLock()->setChecked(true);
    // The lock now works from 728x90: 45 * 728 / 90 = 364.
    window->txtScaleHeight()->setText(QStringLiteral("45"));
    EXPECT_EQ(window->txtScaleWidth()->text(), QStringLiteral("364"));
}

TEST_F(Rotation, FieldDialAndArrowKeysAgreeAndWrap)
{
    wndMain* window = NewMainWindow();
    TWSettings& p = *CoreEngine::GetCurrentPreset();
    EXPECT_FALSE(window->txtNewAngle()->isEnabled());
    window->chkChangeAngle()->setChecked(true);
    EXPECT_TRUE(window->txtNewAngle()->isEnabled());
    EXPECT_TRUE(window->cvsNewAngle()->isEnabled());
    EXPECT_TRUE(p.OrientationRotationAngleEnabled);

    struct Step
    {
        QString text; // typed into the field; empty: a key instead
        int key;
        int angle;
    };
    // Each key starts from the angle the row before left: 31 takes 0 down to 359, and 30 takes 359
    // up to 0. A typed angle beyond the range becomes 0 and is not reduced by whole turns, so 450
    // gives 0 and not 90.
    const Step steps[] = { { "45", 0, 45 }, { "360", 0, 0 }, { "450", 0, 0 }, { "", 31, 359 }, { "", 30, 0 },
        { "10", 0, 10 }, { "", 30, 11 } };
    for (const Step& step : steps) {
        if (step.text.isEmpty())
            EXPECT_TRUE(window->txtNewAngle_KeyDown(QString(QChar(step.key))));
        else
            window->txtNewAngle()->setText(step.text);
        EXPECT_EQ(window->txtNewAngle()->text(), QString::number(step.angle)) << step.text.toStdString() << step.key;
        EXPECT_EQ(p.OrientationRotationAngle, step.angle);
        EXPECT_EQ(window->cvsNewAngle()->Angle(), step.angle);
    }
    // A digit is reported as not handled, unlike the two stepping keys above.
    EXPECT_FALSE(window->txtNewAngle_KeyDown(QStringLiteral("5")));

    // The dial turned by hand: the nearest whole degree, and 360 wraps to 0.
    for (const auto& [turned, angle] : { std::pair(90.4, 90), std::pair(359.6, 0) }) {
        // Rounding has to come before wrapping: 359.6 becomes 360 and then 0, whereas wrapping
        // first would leave 360 in the field.
        window->cvsNewAngle()->Angle(turned);
        EXPECT_EQ(window->txtNewAngle()->text(), QString::number(angle));
        EXPECT_EQ(p.OrientationRotationAngle, angle);
    }

    window->chkChangeAngle()->setChecked(false);
    EXPECT_FALSE(window->cvsNewAngle()->isEnabled());
    EXPECT_FALSE(p.OrientationRotationAngleEnabled);
}
