/*
 * Checks how a pop-up menu picks its selected row, stores row text and chooses icons. Selection
 * runs as a table: one parameterised body builds a menu from a case's rows, asks for a value and
 * compares the resulting index. The tests after it cover ampersands in row text and the picture
 * pair behind a row's icon.
 */
#include "ui/controls/PopupMenuVBK.h"
#include "graphics/PictureVBK.h"
#include "support/gui/GuiTestKit.h"

#include <QPixmap>

namespace {

struct SelectionCase
{
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QList<QPair<QString, QVariant>> rows; // text and tag
    QVariant value;
    bool byTag;
    // Used only when no row matches: a tag to look for if fallbackByTag is set, otherwise a row
    // index, where -2 ends as -1.
    QVariant fallback;
    bool fallbackByTag;
    int expected;
};

class PopupMenuVBKSelection : public ::testing::TestWithParam<SelectionCase>
{
};

} // namespace

TEST_P(PopupMenuVBKSelection, SelectsTheFirstMatchOrTheFallback)
{
    const SelectionCase& c = GetParam();
    PopupMenuVBK menu;
    for (const auto& [text, tag] : c.rows)
        menu.AddRowWithTagVBK(text, tag, nullptr, false);
    // Starting on row 0 makes an expected -1 prove that the selection was cleared, not merely left
    // alone.
    menu.ListIndex(c.rows.isEmpty() ? -1 : 0);
    menu.SetPopupSelectionVBK(c.value, c.byTag, c.fallback, c.fallbackByTag);
    EXPECT_EQ(menu.ListIndex(), c.expected);
}

// Tags run from 0 to 2, so 9 and 7 in the cases below match no row.
static const QList<QPair<QString, QVariant>> kNumbered = { { "Zero", 0 }, { "One", 1 }, { "Two", 2 } };

INSTANTIATE_TEST_SUITE_P(Table, PopupMenuVBKSelection,
    ::testing::Values(SelectionCase { "NumericTextFindsNumericTag", kNumbered, QString("2"), true, 0, true, 2 },
        SelectionCase {
            "NumericValueAgainstTextTagsComparesAsZero", { { "A", "alpha" }, { "B", "3" } }, 0, true, -2, false, 0 },
        SelectionCase {
            "TextTagsCompareExactly", { { "A", "alpha" }, { "B", "beta" } }, QString("beta"), true, -2, false, 1 },
        SelectionCase { "ByTextIgnoresCase", { { "JPEG", 0 }, { "PNG", 1 } }, QString("png"), false, -2, false, 1 },
        SelectionCase { "NoMatchFallbackIndexMinusTwo", kNumbered, 9, true, -2, false, -1 },
        SelectionCase { "NoMatchFallbackIndexZero", kNumbered, 9, true, 0, false, 0 },
        SelectionCase { "NoMatchFallbackByTag", kNumbered, 9, true, 1, true, 1 },
        SelectionCase { "FallbackByTagMatchesNothing", kNumbered, 9, true, 7, true, -1 },
        SelectionCase { "SameTagTwiceFirstWins", { { "A", 5 }, { "B", 5 } }, 5, true, -2, false, 0 },
        SelectionCase { "EmptyMenuGoesToFallback", {}, 1, true, -2, false, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PopupMenuVBK, AmpersandsAreDoubledOnlyWhenAsked)
{
    PopupMenuVBK menu;
    menu.AddRowWithTagVBK("Black & White", 1, nullptr, true);
    menu.AddRowWithTagVBK("Black & White", 2, nullptr, false);
    // List gives the doubled text, itemText the single ampersand.
    EXPECT_EQ(menu.List(0), "Black && White");
    EXPECT_EQ(menu.itemText(0), "Black & White");
    EXPECT_EQ(menu.List(1), "Black & White");
    EXPECT_EQ(menu.RowTag(1), QVariant(2));
}

TEST(PopupMenuVBK, RowIconComesFromTheMemberOfTheScreensScale)
{
    QImage one(8, 8, QImage::Format_RGB32);
    one.fill(Qt::red);
    QImage two(16, 16, QImage::Format_RGB32);
    two.fill(Qt::blue);
    PictureVBK pair(Picture::FromImage(one), Picture::FromImage(two));
    PopupMenuVBK menu;
    GuiTestKit::ShowAndWait(&menu);
    menu.AddRowWithTagVBK("Row", 0, &pair, false);
    // Any ratio above 1, such as 1.25, takes the blue 16-pixel member.
    const bool twoX = menu.devicePixelRatioF() > 1;
    const QPixmap shown = menu.itemIcon(0).pixmap(QSize(8, 8), menu.devicePixelRatioF());
    EXPECT_EQ(shown.toImage().pixelColor(0, 0), twoX ? QColor(Qt::blue) : QColor(Qt::red));

    // The caller's pixmap itself changes, from 40 by 30 to 16 by 16.
    QPixmap big(40, 30);
    menu.PopMenuIconVBK(0, big);
    EXPECT_EQ(big.size(), QSize(16, 16));
}
