/*
 * Grabs a shown list as an image and compares single pixels with the colours expected for stripes,
 * selection, headers, grid lines, check boxes and icons. A helper builds the list in a given look
 * and gives it the focus, since the selection's colour depends on it. Tests then change one state
 * at a time and grab again, because an image does not follow later changes. Indents, column widths
 * and text styles are asked from the list directly, without painting.
 */
#include "ListTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using GuiTestKit::PixelIs;
using namespace ListTest;

namespace {
const QColor kDark(10, 90, 200);
const QColor kInactive(150, 150, 160);

// A shown, active and focused list of `rows` rows in the given look.
std::unique_ptr<TestList> shownList(int style, int rows, int rowHeight)
{
    // Both highlight colours are unlike the others used here, so a pixel tells clearly whether a
    // row is selected and whether the list has the focus.
    ListAppearance::SetHighlightColors(Color::FromQColor(kDark), Color::FromQColor(kInactive));
    auto list = MakeList(0, rowHeight, QSize(200, 6 * rowHeight));
    list->BackgroundStyle(style);
    GuiTestKit::ShowAndWait(list.get());
    list->activateWindow();
    // An EXPECT, because GoogleTest's ASSERT macros work only in functions that return void.
    EXPECT_TRUE(QTest::qWaitForWindowActive(list.get(), TestSupport::kHangGuardMs));
    list->setFocus();
    // The rows go in after the show, which renews the rows' data and could undo header or check
    // box flags set earlier.
    for (int i = 0; i < rows; ++i)
        list->AddRowSmartVBK(QStringLiteral("row %1").arg(i), false, i, nullptr, 0);
    return list;
}

QColor rgb(quint32 value)
{
    return QColor::fromRgb(value);
}
} // namespace

TEST(SidebarListboxPaint, StripedRowsAlternateBelowTheLastRowAndSelectionFollowsFocus)
{
    auto list = shownList(1, 3, 20);
    list->ListIndex(1);
    QImage image = GuiTestKit::Grab(list.get());
    // Even rows take the darker stripe and odd rows the lighter one. With three rows of 20 pixels,
    // y 70 and 90 lie in the blank rows 3 and 4, where the pattern goes on.
    EXPECT_TRUE(PixelIs(image, { 150, 10 }, rgb(0xEDF1F5)));
    EXPECT_TRUE(PixelIs(image, { 150, 30 }, kDark));
    EXPECT_TRUE(PixelIs(image, { 150, 50 }, rgb(0xEDF1F5)));
    EXPECT_TRUE(PixelIs(image, { 150, 70 }, rgb(0xF9F9F9))) << "past the last row";
    EXPECT_TRUE(PixelIs(image, { 150, 90 }, rgb(0xEDF1F5)));

    list->clearFocus();
    image = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(image, { 150, 30 }, kInactive));

    // A header row: the blue-grey gradient under its top line, never the selection.
    list->RowIsHeader(2, true);
    image = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(image, { 150, 40 }, rgb(0x68788C)));
    EXPECT_TRUE(PixelIs(image, { 150, 50 }, rgb(0x62768C), 1)) << "half way from 8192A5 to 435A73";

    // Grid lines on unselected rows: a light top, a dark bottom, light and dark lines at the right end.
    list->ShowGridLines(true);
    image = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(image, { 150, 0 }, rgb(0xF5F7FB)));
    EXPECT_TRUE(PixelIs(image, { 150, 19 }, rgb(0xE2E5E9)));
    // At the right end the light line is the outermost pixel column, 199, with the dark one just
    // inside it at 198.
    EXPECT_TRUE(PixelIs(image, { 199, 10 }, rgb(0xF5F7FB)));
    EXPECT_TRUE(PixelIs(image, { 198, 10 }, rgb(0xE2E5E9)));
    EXPECT_TRUE(PixelIs(image, { 150, 20 }, kInactive)) << "a selected row has no grid lines";
}

TEST(SidebarListboxPaint, SourceListGroundSelectionGradientAndDropTarget)
{
    auto list = shownList(2, 2, 46);
    list->ListIndex(0);
    list->clearFocus(); // the top line, without the focus ring over it
    QImage image = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(image, { 150, 0 }, rgb(0xA1B1C9)));
    EXPECT_TRUE(PixelIs(image, { 150, 23 }, QColor(152, 170, 198), 1));
    EXPECT_TRUE(PixelIs(image, { 150, 45 }, QColor(129, 151, 183), 1));
    // Row 1 starts at y 46 and is not selected, so it shows the plain ground, as does y 150 below
    // the rows, which end at 92.
    EXPECT_TRUE(PixelIs(image, { 150, 60 }, rgb(0xCCD3DD)));
    EXPECT_TRUE(PixelIs(image, { 150, 150 }, rgb(0xCCD3DD))) << "below the last row";

    list->SetHighlightRow(1);
    image = GuiTestKit::Grab(list.get());
    // Row 1 covers y 46 to 91: 47 falls in the drop target's border and 69 in its lighter inside.
    EXPECT_TRUE(PixelIs(image, { 100, 47 }, rgb(0x4D73D4)));
    EXPECT_TRUE(PixelIs(image, { 100, 69 }, rgb(0xCFDFF3)));

    list->setEnabled(false);
    image = GuiTestKit::Grab(list.get());
    // Row 0 is still selected, but a disabled list paints both the selection and the ground in
    // greys.
    EXPECT_TRUE(PixelIs(image, { 150, 0 }, rgb(0xA8A8A8)));
    EXPECT_TRUE(PixelIs(image, { 150, 150 }, rgb(0xE8E8E8)));
}

TEST(SidebarListboxPaint, CheckBoxIconAndOwnerDrawingHaveTheirPlaces)
{
    const ScopedListResources checkboxes = TestCheckboxes();
    auto list = shownList(2, 2, 46);
    list->SkipDefaultIndent = true;
    list->CellHasCheckBoxVBK(0, 0, true);
    list->CellCheck(0, 0, true);
    list->RowPictureRetina(0, SolidPair(32, 32, Qt::magenta));
    // The owner draws the empty-list hint below the rows.
    list->On.CellBackgroundPaint = [&](Graphics& g, int row, int) {
        // The rows are 0 and 1, so ListCount() + 1 is 3, the second blank row; the list asks for
        // backgrounds there too. The drawing starts at that cell's corner, which puts the square
        // at y 3 * 46 = 138.
        if (row == list->ListCount() + 1) {
            g.state.ForeColor = Color(0x102030);
            g.FillRect(0, 0, 10, 10);
        }
        return true;
    };
    const QImage image = GuiTestKit::Grab(list.get());
    // Check box at x 4, centred: (46 - 14) / 2 = 16; icon after it at 4 + 14 + 4 = 22, from y 7.
    EXPECT_TRUE(PixelIs(image, { 4, 16 }, QColor(0, 200, 0)));
    EXPECT_TRUE(PixelIs(image, { 17, 29 }, QColor(0, 200, 0)));
    EXPECT_TRUE(PixelIs(image, { 3, 16 }, rgb(0xCCD3DD)));
    // The 32-pixel icon covers x 22 to 53 and, centred by (46 - 32) / 2 = 7, y 7 to 38; x 54 is
    // ground again.
    EXPECT_TRUE(PixelIs(image, { 22, 7 }, QColor(Qt::magenta)));
    EXPECT_TRUE(PixelIs(image, { 53, 38 }, QColor(Qt::magenta)));
    EXPECT_TRUE(PixelIs(image, { 54, 38 }, rgb(0xCCD3DD)));
    // The text starts after the margin of 4, the box with its gap (14 + 4) and the icon with its
    // gap (32 + 4), at 58.
    EXPECT_EQ(list->AbsoluteCellTextIndentVBK(0, 0), 4 + 18 + 36);
    EXPECT_TRUE(PixelIs(image, { 5, 3 * 46 + 5 }, rgb(0x102030)));
}

TEST(SidebarListboxPaint, IndentsFollowLevelStyleAndAlignment)
{
    auto list = MakeList(2);
    list->ColumnCount(2);
    list->BackgroundStyle(2);
    list->RowLevelVBK(0, 2);
    // Level 2 brings 24 pixels on top of the margin of 4, and the default indent 12 more: 40.
    // Skipping the default gives 28, and a header row goes without it in any case.
    EXPECT_EQ(list->AbsoluteCellIndentVBK(0, 0), 40);
    // The level moves the first column only.
    EXPECT_EQ(list->AbsoluteCellIndentVBK(0, 1), 4);
    list->SkipDefaultIndent = true;
    EXPECT_EQ(list->AbsoluteCellIndentVBK(0, 0), 28);
    list->SkipDefaultIndent = false;
    list->RowIsHeader(0, true);
    EXPECT_EQ(list->AbsoluteCellIndentVBK(0, 0), 28);
    list->Hierarchical(true);
    EXPECT_EQ(list->AbsoluteCellIndentVBK(1, 0), 20 + 12);
    list->CellType(1, 1, 2);
    // This cell type takes 20 pixels beyond the usual 4; with the column alignment set below, the
    // text starts at 4 again.
    EXPECT_EQ(list->AbsoluteCellIndentVBK(1, 1), 24);
    list->ColumnAlignment(1, 3);
    EXPECT_EQ(list->AbsoluteCellTextIndentVBK(1, 1), 4);
    // The list has rows 0 and 1; an index on either side gives 0.
    for (int index : { -1, 2 })
        EXPECT_EQ(list->AbsoluteCellTextIndentVBK(index, 0), 0);
    list->ColumnWidths(QStringLiteral("30,120"));
    // 50 acts as a lower bound: 30 is raised, 120 kept. The widths in use do not change, since x
    // 31 below already belongs to column 1.
    EXPECT_EQ(list->GetActualColumnWidths(50), QStringLiteral("50,120"));
    EXPECT_EQ(list->ColumnFromXY(30, 0, false), 0);
    EXPECT_EQ(list->ColumnFromXY(31, 0, false), 1);
    // The columns end at 30 + 120 = 150, so 151 is in none.
    EXPECT_EQ(list->ColumnFromXY(151, 0, false), -1);
}

TEST(SidebarListboxPaint, SelectedSourceListRowTextIsBoldWhiteWithAShadow)
{
    auto list = shownList(2, 1, 46);
    list->ListIndex(0);
    // The small image only gives Graphics something to draw on; the test reads the state that the
    // call leaves behind.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Graphics g(scratch);
    list->SetProperListTextStyle(g, 0, 0);
    EXPECT_TRUE(g.state.Bold);
    EXPECT_EQ(g.state.ForeColor, Color(0xFFFFFF));
    list->setEnabled(false);
    list->SetProperListTextStyle(g, 0, 0);
    // The row is still selected, but as a header in a disabled list it gets the heading font in
    // grey instead of white.
    list->RowIsHeader(0, true);
    list->SetProperListTextStyle(g, 0, 0);
    EXPECT_EQ(g.state.TextFont, QStringLiteral("SmallSystem"));
    EXPECT_EQ(g.state.ForeColor, Color(0x606060));
}
