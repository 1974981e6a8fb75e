/*
 * Sends clicks, drags, wheel turns and file drops to a list and checks the selection, column
 * widths, scrolling, drag text and sort order that follow. Some tests click on a shown list's
 * viewport through Qt, others call the list's Event_ methods directly with plain coordinates.
 * Owner handlers set on the list record what they are told and in what order. The click points
 * rest on rows 20 pixels high in a list that is not scrolled.
 */
#include "ListTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ListTest;

namespace {
std::vector<int> selection(const ListboxBase& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i))
            rows.push_back(i);
    return rows;
}
// Gives the middle of a row, counted from the top of an unscrolled list: row 4 gives y 90.
QPoint rowPoint(int row)
{
    return QPoint(10, row * 20 + 10);
}
} // namespace

TEST(SidebarListboxMouse, ClickShiftClickAndControlClickSelect)
{
    auto list = MakeList(8);
    GuiTestKit::ShowAndWait(list.get());
    int changes = 0;
    list->On.Change = [&] { ++changes; };
    QWidget* view = list->viewport();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, rowPoint(2));
    EXPECT_EQ(selection(*list), std::vector<int> { 2 });
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, rowPoint(5));
    EXPECT_EQ(selection(*list), (std::vector<int> { 2, 3, 4, 5 }));
    // Row 3 is already selected, so Control takes it out and leaves its neighbours; each of the
    // three clicks so far raised one change.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    EXPECT_EQ(selection(*list), (std::vector<int> { 2, 4, 5 }));
    EXPECT_EQ(changes, 3);
    // Eight rows end at y 160, so this click hits none; it clears the selection, and that counts
    // as a change too.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 195)); // below the last row
    EXPECT_EQ(list->SelCount(), 0);
    EXPECT_EQ(changes, 4);
}

TEST(SidebarListboxMouse, OwnerTakenPressDragsTheSelection)
{
    auto list = MakeList(10);
    GuiTestKit::ShowAndWait(list.get());
    QStringList events;
    list->On.MouseDown = [&](int, int, int, int row, int) {
        events << QStringLiteral("down:%1").arg(row);
        list->ListIndex(row);
        // True takes the press away from the list, so the selection is the handler's own; the drag
        // still carries it from row 1 to row 4.
        return true;
    };
    list->On.MouseUp = [&](int, int) { events << QStringLiteral("up"); };
    QWidget* view = list->viewport();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, rowPoint(1));
    GuiTestKit::Move(view, rowPoint(4));
    EXPECT_EQ(selection(*list), std::vector<int> { 4 });
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, rowPoint(4));
    EXPECT_EQ(events, QStringList({ "down:1", "up" }));
}

TEST(SidebarListboxMouse, ColumnEdgesAreGrabbedWithinTwoPixels)
{
    auto list = MakeList(3);
    list->ColumnCount(2);
    list->ColumnWidths(QStringLiteral("100,80"));
    list->ColumnsResizable(true);
    list->ColumnsResizableFromRows(true);
    struct Case
    {
        int x;
        bool grabbed;
    };
    // The first column ends at x 100 and can be grabbed from two pixels before that: 98 is near
    // enough, 97 is not.
    for (const Case& c : { Case { 97, false }, Case { 98, true }, Case { 99, true }, Case { 100, true } }) {
        EXPECT_EQ(list->Event_MouseDown(c.x, 5), c.grabbed) << "x " << c.x;
        // Ends the grab, so that the next press starts afresh.
        list->Event_MouseUp(c.x, 5);
    }
    ASSERT_TRUE(list->Event_MouseDown(99, 5));
    // The pointer keeps its distance from the edge: grabbed at 99 and moved to 150 it went 51
    // pixels, so the width is 100 + 51 = 151.
    list->Event_MouseDrag(150, 5);
    EXPECT_EQ(list->ColumnWidthActual(0), 151);
    list->ColumnMinWidthActual(0, 60);
    // Unbounded, the width would be 100 + 10 - 99 = 11; the minimum set above holds it at 60.
    list->Event_MouseDrag(10, 5);
    EXPECT_EQ(list->ColumnWidthActual(0), 60);
    list->Event_MouseUp(10, 5);
    list->ColumnsResizableFromRows(false);
    EXPECT_FALSE(list->Event_MouseDown(99, 5));
    // xInColumn of a press in column 1.
    int xInColumn = -1, column = -1;
    list->ColumnWidths(QStringLiteral("100,80"));
    // The comma operators store both values and then return false, which leaves the press to the
    // list.
    list->On.MouseDown = [&](int, int, int inColumn, int, int c) { return xInColumn = inColumn, column = c, false; };
    // Column 1 starts at x 100, so a press at 150 is 50 pixels into it.
    list->Event_MouseDown(150, 5);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(xInColumn, 50);
}

TEST(SidebarListboxMouse, CheckBoxClickTogglesWithinItsSlack)
{
    const ScopedListResources checkboxes = TestCheckboxes();
    auto list = MakeList(2);
    GuiTestKit::ShowAndWait(list.get());
    list->CellHasCheckBoxVBK(0, 0, true);
    QStringList events;
    list->On.CellAction = [&](int, int) { events << "action"; };
    list->On.CellClick = [&](int, int, int, int) { return events << "click", false; };
    const int indent = list->AbsoluteCellIndentVBK(0, 0);
    QWidget* view = list->viewport();
    // The box starts at the indent and is 14 pixels wide, so its last pixel is at indent + 13. A
    // click at + 16 still toggles it, while one at + 19 is an ordinary cell click. The toggling
    // click raises CellAction and no CellClick.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(indent + 16, 10));
    EXPECT_TRUE(list->CellCheck(0, 0));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(indent + 19, 10));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(indent + 5, 1)); // above the box
    EXPECT_EQ(events, QStringList({ "action", "click", "click" }));
}

TEST(SidebarListboxMouse, MissingCheckBoxPicturesTakeNoRoomAndNoClick)
{
    // The loader answers each request with an empty picture, so the check box flag is set but
    // there is nothing to draw.
    const ScopedListResources none([](const QString&) { return PictureRef(); });
    auto list = MakeList(1);
    list->CellHasCheckBoxVBK(0, 0, true);
    EXPECT_EQ(list->AbsoluteCellExtrasWidthVBK(0, 0), 0);
    GuiTestKit::ShowAndWait(list.get());
    // Showing the list renews the rows' data, so the flag is set again; otherwise the click would
    // land on a plain cell and prove nothing.
    list->CellHasCheckBoxVBK(0, 0, true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    EXPECT_FALSE(list->CellCheck(0, 0));
    GuiTestKit::Grab(list.get()); // paints without a picture
}

TEST(SidebarListboxMouse, WheelStopsOneRowPastTheLastPage)
{
    auto list = MakeList(100, 20, QSize(200, 200));
    GuiTestKit::ShowAndWait(list.get());
    ASSERT_EQ(list->VisibleRowCountVBK(), 10);
    list->Event_MouseWheel(0, 0, 0, 3);
    EXPECT_EQ(list->ScrollPosition(), 3);
    // 89 + 3 = 92 is beyond the limit of 100 - 10 + 1 = 91, where one blank row shows under the
    // last one.
    list->ScrollPosition(89);
    list->Event_MouseWheel(0, 0, 0, 3);
    EXPECT_EQ(list->ScrollPosition(), 91);
    list->Event_MouseWheel(0, 0, 0, -200);
    EXPECT_EQ(list->ScrollPosition(), 0);
    list->Event_MouseWheel(0, 0, 40, 0);
    EXPECT_EQ(list->ScrollPositionX(), 0) << "the columns fit";
}

TEST(SidebarListboxMouse, DraggedRowsBecomeTabbedLines)
{
    auto list = MakeList(0);
    list->ColumnCount(2);
    for (int i = 0; i < 4; ++i)
        list->AddRow({ QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i) });
    list->Heading(0, "A");
    list->Heading(1, "B");
    list->HasHeading(true);
    list->Selected(1, true);
    list->Selected(3, true);
    DragItem drag;
    EXPECT_FALSE(list->Event_DragRow(drag, 1)) << "dragging is off";
    list->EnableDrag(true);
    // The drag starts on row 1 but takes all selected rows along, cells parted by tabs and rows by
    // line breaks, with none after the last row.
    ASSERT_TRUE(list->Event_DragRow(drag, 1));
    EXPECT_EQ(drag.Text, QStringLiteral("a1\tb1\na3\tb3"));
    list->SelectAll();
    // With every row selected the headings come first; the exact text above shows that a part of
    // the rows goes without them.
    list->Event_DragRow(drag, 0);
    EXPECT_TRUE(drag.Text.startsWith(QStringLiteral("A\tB\na0\tb0\n")));
}

TEST(SidebarListboxMouse, ReorderAcrossAHeaderRowIsRefused)
{
    auto list = MakeList(6);
    list->RowIsHeader(2, true);
    list->ListIndex(4);
    int asked = 0;
    list->On.DragReorderRows = [&](int, int) { return ++asked, false; };
    // Moving row 4 to 1 would cross header 2. True stops the move before the owner is asked.
    EXPECT_TRUE(list->Event_DragReorderRows(1, -1));
    EXPECT_EQ(asked, 0);
    // No header lies between 4 and 5, so the owner is asked and its answer is passed on.
    EXPECT_FALSE(list->Event_DragReorderRows(5, -1));
    EXPECT_EQ(asked, 1);
}

TEST(SidebarListboxMouse, SortComparesNumbersAndKeepsTheListHeaderFirst)
{
    // The list header must stay on top in both directions, though a plain reversed sort would move
    // it.
    for (int direction : { 1, -1 }) {
        auto list = MakeList(0);
        // A mixed column has no consistent order; the sort must still finish inside the rows.
        for (const char* text : { "header", "10", "1a", "b", "9", "0.5", "100", "zz" })
            list->AddRow({ QString::fromLatin1(text) });
        list->ActualRowIsEntireListHeaderVBK(0, true);
        list->ColumnSortDirection(0, direction);
        list->SortedColumn(0);
        EXPECT_EQ(list->Cell(0, 0), QStringLiteral("header")) << "direction " << direction;
        EXPECT_EQ(list->ListCount(), 8);
    }
    auto numbers = MakeList(0);
    for (const char* text : { "10", "9", "100" })
        numbers->AddRow({ QString::fromLatin1(text) });
    numbers->SortedColumn(0);
    // By number the order is 9, 10, 100; compared as text it would be 10, 100, 9.
    EXPECT_EQ(numbers->Cell(0, 0) + numbers->Cell(1, 0) + numbers->Cell(2, 0), QStringLiteral("910100"));
    int result = 0;
    numbers->AddRow({ "letters" });
    numbers->AddRow({ "5" });
    ASSERT_TRUE(numbers->Event_CompareRows(3, 4, 0, result));
    // "letters" comes before "5", the reverse of their order as text.
    EXPECT_EQ(result, -1);
    numbers->CompareRowsCellTag = true;
    // The tags contradict the cells on purpose: 9 against 10 would give -1, but 10 against 2.5
    // gives 1.
    numbers->CellTag(0, 0, 10);
    numbers->CellTag(1, 0, 2.5);
    ASSERT_TRUE(numbers->Event_CompareRows(0, 1, 0, result));
    EXPECT_EQ(result, 1);
}

TEST(SidebarListboxMouse, DroppedFilesReachTheOwnersDropObject)
{
    auto list = MakeList(0);
    GuiTestKit::ShowAndWait(list.get());
    QStringList dropped;
    // The item already stands on its first file, so the path is read before NextItem moves on;
    // calling NextItem first would skip a file.
    list->DropObject = [&](DragItem& item) {
        do
            dropped << item.FolderItem().NativePath();
        while (item.NextItem());
        return true;
    };
    EXPECT_TRUE(GuiTestKit::DropFiles(list->viewport(), QPoint(10, 10), { "/tmp/a.jpg", "/tmp/b c.png" }));
    EXPECT_EQ(dropped, QStringList({ "/tmp/a.jpg", "/tmp/b c.png" }));
}
