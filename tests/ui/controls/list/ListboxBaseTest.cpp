/*
 * Shows real list windows, clicks and drags in them, and compares both the row texts and the
 * painted pixels with what is expected. Each test builds a TestList with MakeList, sets it up,
 * passes it through shown and then sends mouse events to the viewport or the heading bar. Rows are
 * 20 pixels high, so a y coordinate in the viewport names a row: 30 is the middle of row 1. Owner
 * callbacks hang on the list's On member and take part in expanding and reordering.
 */
#include "ListTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using GuiTestKit::PixelAt;
using GuiTestKit::PixelIs;
using namespace ListTest;

namespace {
// Takes the list over and hands the same object back, so pointers to the widget stay valid across
// the call.
std::unique_ptr<TestList> shown(std::unique_ptr<TestList> list)
{
    GuiTestKit::ShowAndWait(list.get());
    return list;
}

QStringList column0(const TestList& list)
{
    QStringList texts;
    for (int row = 0; row < list.ListCount(); ++row)
        texts << list.Cell(row, 0);
    return texts;
}
} // namespace

TEST(ListboxBase, HeadingBarSitsAboveTheRowsAndSortsByTheClickedColumn)
{
    auto list = MakeList(0);
    list->ColumnCount(2);
    list->ColumnWidths(QStringLiteral("100,100"));
    list->Heading(0, QStringLiteral("Name"));
    list->Heading(1, QStringLiteral("Size"));
    list->HasHeading(true);
    // Added out of order, so that the ascending and the descending sort each have to move rows.
    for (const char* name : { "b", "c", "a" })
        list->AddRow({ QString::fromLatin1(name), QString::fromLatin1(name) });
    list = shown(std::move(list));

    const int top = list->HeadingHeight();
    ASSERT_GT(top, 0);
    // Rows keep their own coordinates below the bar.
    EXPECT_EQ(list->viewport()->y(), top);
    list->clearFocus(); // the first row's top, without the focus ring over it
    const QImage before = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(before, { 50, top - 1 }, QColor(0xC8C8C8)));
    EXPECT_TRUE(PixelIs(before, { 50, top + 1 }, Qt::white));

    // Columns are 100 wide, so x = 150 lies in column 1. The click position is relative to the
    // bar, hence the subtraction of its x.
    QWidget* bar = list->childAt(150, top / 2);
    ASSERT_NE(bar, nullptr);
    GuiTestKit::Click(bar, { 150 - bar->x(), top / 2 });
    EXPECT_EQ(list->SortedColumn(), 1);
    EXPECT_EQ(column0(*list), (QStringList { "a", "b", "c" }));
    // The triangle is looked for 13 pixels inside the right edge of column 1, at x = 187. The grab
    // is repeated until it shows, since the repaint may come after the click returns.
    const int mid = top / 2;
    // Ascending: the triangle points up, its base row below the middle.
    EXPECT_TRUE(GuiTestKit::WaitFor([&] {
        return GuiTestKit::ColorDistance(PixelAt(GuiTestKit::Grab(list.get()), { 200 - 13, mid + 2 }), QColor(0x606060))
            < 40;
    }));

    // A second click on the column already sorted reverses its direction.
    GuiTestKit::Click(bar, { 150 - bar->x(), top / 2 });
    EXPECT_EQ(list->ColumnSortDirection(1), -1);
    EXPECT_EQ(column0(*list), (QStringList { "c", "b", "a" }));

    list->HasHeading(false);
    EXPECT_EQ(list->viewport()->y(), 0);
}

TEST(ListboxBase, FolderTriangleOpensAndClosesWithoutSelecting)
{
    auto list = MakeList(0);
    list->Hierarchical(true);
    // The folder starts without children; this handler supplies one each time the row is opened.
    // It captures the local variable list, which holds the list again by the time a click calls
    // it.
    list->On.ExpandRow
        = [&](int row) { list->AddRowSmartVBK(QStringLiteral("inside %1").arg(row), false, {}, nullptr, 0); };
    list->AddFolderSmartVBK(QStringLiteral("folder"), false, {}, nullptr, 0);
    list->AddRowSmartVBK(QStringLiteral("after"), false, {}, nullptr, 0);
    list = shown(std::move(list));

    const QImage closed = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(closed, { 10, 10 }, QColor(0x707070), 40));
    EXPECT_TRUE(PixelIs(closed, { 10, 30 }, Qt::white)); // ordinary rows have none

    GuiTestKit::Click(list->viewport(), { 10, 10 });
    EXPECT_TRUE(list->Expanded(0));
    EXPECT_EQ(column0(*list), (QStringList { "folder", "inside 0", "after" }));
    EXPECT_EQ(list->ListIndex(), -1);
    // Open: the triangle points down, so its left tip is gone and its top edge spans the middle.
    const QImage open = GuiTestKit::Grab(list.get());
    EXPECT_TRUE(PixelIs(open, { 10, 9 }, QColor(0x707070), 40));
    EXPECT_TRUE(PixelIs(open, { 8, 13 }, Qt::white, 40));

    GuiTestKit::Click(list->viewport(), { 10, 10 });
    EXPECT_FALSE(list->Expanded(0));
    // No handler removes the child: closing the folder makes the list drop the row itself, and the
    // next opening has to add it anew.
    EXPECT_EQ(column0(*list), (QStringList { "folder", "after" }));
    // A press beside the triangles selects as usual.
    GuiTestKit::Click(list->viewport(), { 100, 30 });
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_FALSE(list->Expanded(0));
}

TEST(ListboxBase, DraggedRowMovesToTheGapUnlessTheOwnerOrAHeaderRowStopsIt)
{
    struct Case
    {
        int header;
        bool ownerTakes;
        QStringList expected;
    };
    const QStringList unmoved { "row 0", "row 1", "row 2", "row 3", "row 4" };
    // Row 1 is dropped in the gap above row 4. The new position counts the rows without the
    // dragged one, so it is 3: after row 0, 2 and 3. With row 2 as a header the drag would have to
    // cross it, and the order stays.
    const Case cases[] = {
        { -1, false, { "row 0", "row 2", "row 3", "row 1", "row 4" } },
        { -1, true, unmoved },
        { 2, false, unmoved },
    };
    for (const Case& c : cases) {
        auto list = shown(MakeList(5));
        list->EnableDragReorder(true);
        if (c.header >= 0)
            list->RowIsHeader(c.header, true);
        int asked = -1;
        // Records the position offered, then answers whether the owner has dealt with the drop;
        // true makes the list leave its rows alone.
        list->On.DragReorderRows = [&](int newPosition, int) { return asked = newPosition, c.ownerTakes; };
        QWidget* area = list->viewport();
        GuiTestKit::Press(area, { 50, 30 });
        GuiTestKit::Move(area, { 50, 60 });
        GuiTestKit::Move(area, { 50, 85 });
        // Holds in all three cases: the target and the drop line appear during the drag even when
        // the release will move nothing.
        EXPECT_EQ(list->ReorderTarget(), 3);
        // The drop line is drawn in the gap between rows 3 and 4.
        EXPECT_TRUE(PixelIs(GuiTestKit::Grab(list.get()), { 100, 80 }, QColor(0x3875D7)));
        GuiTestKit::Release(area, { 50, 85 });
        EXPECT_EQ(list->ReorderTarget(), -1);
        EXPECT_EQ(column0(*list), c.expected) << "header " << c.header << " owner " << c.ownerTakes;
        // A header row in the way stops the drop before the owner is asked, so asked keeps its -1.
        EXPECT_EQ(asked, c.header >= 0 ? -1 : 3);
    }
}
