/*
 * Handles pointer input, row dragging and row comparison, and passes events on to the handlers in
 * On. Event_MouseDown decides what a press means and stores it in CurrentlyResizingColumn or
 * CurrentlyPressingHeader; the drag and mouse-up methods read those flags, and mouse-up clears
 * them. The clicked row and column are kept as well, so a header release acts on the cell first
 * pressed. Where a handler returns bool, true usually means that it has dealt with the event and
 * the built-in action is left out.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "platform/NumberText.h"
#include "platform/SystemBeep.h"
#include "ui/controls/list/ListAppearance.h"

#include <QMenu>

#include <cmath>

bool SidebarListbox::Event_MouseDown(int x, int y)
{
    // Stored before any early return, because mouse-up and the painting of a pressed header depend
    // on these values.
    LastClickedRow = RowFromXY(x, y);
    LastClickedColumn = ColumnFromXY(x, y, false);
    MouseDownX = x;
    MouseDownY = y;
    int xInColumn = x;
    for (int column = 0; column < LastClickedColumn; ++column)
        xInColumn -= ColumnWidthActual(column);

    if (ColumnsResizable() && m_columnsResizableFromRows) {
        int left = -ScrollPositionX();
        for (int column = 0; column < ColumnCount(); ++column) {
            const int w = ColumnWidthActual(column);
            if (left <= x && x <= left + w) {
                ColumnDownLocalStart = left;
                ColumnDownDistToEnd = left + w - x;
                // The last 2 pixels of a column are its resize grip. With a column from 0 to 100,
                // a press at x 99 stores a distance of 1 and starts a resize.
                if (ColumnDownDistToEnd <= 2) {
                    ColumnDownNum = column;
                    if (ColumnUserResizable(column)) {
                        CurrentlyResizingColumn = true;
                        // Returning here keeps a press on the grip from also pressing the header
                        // or reaching On.MouseDown.
                        return true;
                    }
                }
            }
            left += w;
        }
    }

    if (ColumnInBounds(LastClickedColumn) && VisualRowIsEntireListHeaderVBK(LastClickedRow)) {
        if (IsContextualClick()) {
            QMenu menu;
            if (On.ConstructContextualMenu)
                On.ConstructContextualMenu(menu, x, y);
        } else {
            // A column of header type 1 takes the click but sets no press flag, so mouse-up will
            // not sort by it.
            if (HeaderType(LastClickedColumn) != 1)
                CurrentlyPressingHeader = true;
            InvalidateCell(LastClickedRow, LastClickedColumn);
        }
        return true;
    }
    return On.MouseDown && On.MouseDown(x, y, xInColumn, LastClickedRow, LastClickedColumn);
}

void SidebarListbox::Event_MouseDrag(int x, int y)
{
    if (On.MouseDrag)
        On.MouseDrag(x, y);
    if (CurrentlyResizingColumn) {
        // Adding the distance stored at mouse-down keeps the edge the same way off the pointer: a
        // column starting at 0 and gripped 1 pixel from its end is 121 wide when dragged to x 120.
        // The minimum width wins over smaller values.
        const int width = std::max(x - ColumnDownLocalStart + ColumnDownDistToEnd, ColumnMinWidthActual(ColumnDownNum));
        ColumnWidthActual(ColumnDownNum, width);
        ColumnWidths(ColumnWidths());
        return;
    }
    // Moving the pointer with a header held down must not select the rows it passes over.
    if (!CurrentlyPressingHeader)
        SetSelectionFromXY(x, y);
}

void SidebarListbox::Event_MouseUp(int x, int y)
{
    if (CurrentlyResizingColumn) {
        CurrentlyResizingColumn = false;
        MouseCursor(Qt::ArrowCursor);
        if (On.MouseUp)
            On.MouseUp(x, y);
        return;
    }
    if (CurrentlyPressingHeader) {
        // Cleared before sorting and before the handler, so cells painted from then on show the
        // header released.
        CurrentlyPressingHeader = false;
        // Row and column are those of the mouse-down; where the button is let go makes no
        // difference.
        if (ColumnInBounds(LastClickedColumn) && VisualRowIsEntireListHeaderVBK(LastClickedRow)) {
            if (SortedColumn() == LastClickedColumn) {
                // A second click on the sorted column turns its order round: 1 becomes -1, and
                // other values become 1. The direction is set first so that Sort works with the
                // new one.
                ColumnSortDirection(LastClickedColumn, ColumnSortDirection(LastClickedColumn) == 1 ? -1 : 1);
                Sort();
            } else {
                SortedColumn(LastClickedColumn);
            }
            if (On.HeaderPressed)
                On.HeaderPressed(LastClickedColumn);
        }
        InvalidateCell(LastClickedRow, -1);
        return;
    }
    if (On.MouseUp)
        On.MouseUp(x, y);
}

void SidebarListbox::Event_MouseMove(int x, int y)
{
    if (On.MouseMove)
        On.MouseMove(x, y);
    // During a resize the cursor is left alone, even when the pointer strays away from the edge.
    if (!ColumnsResizable() || !m_columnsResizableFromRows || CurrentlyResizingColumn)
        return;
    int left = -ScrollPositionX();
    for (int column = 0; column < ColumnCount(); ++column) {
        const int w = ColumnWidthActual(column);
        if (left <= x && x <= left + w) {
            // The same 2 pixels as in Event_MouseDown, so change both together. At a shared border
            // the left column is found first.
            MouseCursor(left + w - x <= 2 ? Qt::SplitHCursor : Qt::ArrowCursor);
            return;
        }
        left += w;
    }
    MouseCursor(Qt::ArrowCursor);
}

bool SidebarListbox::Event_CellClick(int row, int column, int x, int y)
{
    LastCellClickColumn = column;
    LastCellClickRow = row;
    if (RowInBounds(row) && CellHasCheckboxVBK(row, column)) {
        // The unchecked picture gives the size of the click area for both states.
        const PictureVBKRef box = GetCheckboxImage(false);
        const int indent = AbsoluteCellIndentVBK(row, column);
        const int w = ListAppearance::PairWidth(box.get());
        const int h = ListAppearance::PairHeight(box.get());
        const int top = int((RowHeight() - h) / 2.0);
        // A missing picture takes no room and no click.
        if (w > 0 && indent <= x && x <= indent + w + 4 && top <= y && y <= top + h) {
            CellCheck(row, column, !CellCheck(row, column));
            return true;
        }
    }
    return On.CellClick && On.CellClick(row, column, x, y);
}

void SidebarListbox::Event_DoubleClick()
{
    // The built-in action goes first, so the handler finds the row already expanded or collapsed.
    Handle_DoubleClick();
    if (On.DoubleClick)
        On.DoubleClick();
}

void SidebarListbox::Handle_DoubleClick()
{
    if (ListIndex() != -1 && Hierarchical() && RowTypeForIndex(ListIndex()) == 1)
        Expanded(ListIndex(), !Expanded(ListIndex()));
    // The cell to edit is the one remembered by Event_CellClick, not one worked out from the
    // current selection.
    if (CellInBounds(LastCellClickRow, LastCellClickColumn)) {
        const int type = CellType(LastCellClickRow, LastCellClickColumn);
        if (type == 3 || type == 4)
            EditCell(LastCellClickRow, LastCellClickColumn);
    }
}

void SidebarListbox::Event_ExpandRow(int row)
{
    // The handler runs before the scrollbar update, so rows it adds are taken into account.
    if (On.ExpandRow)
        On.ExpandRow(row);
    UpdateScrollbar();
    Invalidate(true);
}

void SidebarListbox::Event_CollapseRow(int row)
{
    if (On.CollapseRow)
        On.CollapseRow(row);
    UpdateScrollbar();
}

bool SidebarListbox::Event_MouseWheel(int x, int y, int deltaX, int deltaY)
{
    if (On.MouseWheel && On.MouseWheel(x, y, deltaX, deltaY))
        return true;
    // The furthest scroll for 50 rows with 10 visible is 41.
    ScrollPosition(std::min(ScrollPosition() + deltaY, ListCount() - VisibleRowCountVBK() + 1));
    // The limit at 0 is applied last: columns narrower than the control make the difference
    // negative, and the outer max turns that into no scroll at all.
    ScrollPositionX(std::max(std::min(ScrollPositionX() + deltaX, GetTotalColumnWidths() - Width()), 0));
    UpdateScrollbar();
    return true;
}

bool SidebarListbox::Event_DragRow(DragItem& drag, int row)
{
    if (On.DragRow && On.DragRow(drag, row))
        return true;
    if (CurrentlyResizingColumn || !EnableDrag())
        return false;
    QStringList lines;
    auto rowText = [this](auto cellText) {
        QStringList cells;
        for (int column = 0; column < ColumnCount(); ++column)
            cells << cellText(column);
        return cells.join('\t');
    };
    // The headings go along only when the whole list is dragged. Cells are joined by tabs and rows
    // by line breaks.
    if (SelCount() == ListCount() && HasHeading())
        lines << rowText([this](int column) { return Heading(column); });
    for (int i = 0; i < ListCount(); ++i)
        if (Selected(i))
            lines << rowText([this, i](int column) { return Cell(i, column); });
    drag.Text = lines.join('\n');
    return true;
}

bool SidebarListbox::Event_DragReorderRows(int newPosition, int parentRow)
{
    const int index = ListIndex();
    if (newPosition != index) {
        const int step = newPosition < index ? -1 : 1;
        // Both ends are checked along with the rows between: a move from 2 to 5 tests 2, 3, 4 and
        // 5. One header among them stops the move with a beep, and On.DragReorderRows is not
        // asked.
        for (int row = index;; row += step) {
            if (RowIsHeader(row)) {
                SystemBeep::Beep();
                return true;
            }
            if (row == newPosition)
                break;
        }
    }
    return On.DragReorderRows && On.DragReorderRows(newPosition, parentRow);
}

// True means that result holds the order; false leaves the decision to the caller.
bool SidebarListbox::Event_CompareRows(int row1, int row2, int column, int& result)
{
    const bool header1 = ActualRowIsEntireListHeaderVBK(row1);
    const bool header2 = ActualRowIsEntireListHeaderVBK(row2);
    const bool ascending = SortedColumn() == -1 || ColumnSortDirection(SortedColumn()) == 1;
    if (header1 && header2) {
        result = 0;
        return true;
    }
    if (header1 || header2) {
        // The sign depends on the direction so that the list-header row stays first even when a
        // descending sort reverses results: as row1 it gives -1 ascending and 1 descending.
        result = (header1 ? -1 : 1) * (ascending ? 1 : -1);
        return true;
    }
    if (On.CompareRows && On.CompareRows(row1, row2, column, result))
        return true;
    if (column == -1)
        return false;
    auto compare = [&result](double a, double b) {
        result = a > b ? 1 : (a < b ? -1 : 0);
        return true;
    };
    if (CompareRowsCellTag) {
        const QVariant a = CellTag(row1, column);
        const QVariant b = CellTag(row2, column);
        if (NumberText::IsNumeric(a) || NumberText::IsNumeric(b))
            return compare(a.toDouble(), b.toDouble());
        return false;
    }
    const QString a = Cell(row1, column);
    const QString b = Cell(row2, column);
    if (NumberText::IsNumeric(a) || NumberText::IsNumeric(b))
        return compare(NumberText::Val(a), NumberText::Val(b));
    return false;
}

bool SidebarListbox::Event_ConstructContextualMenu(QMenu& base, int x, int y)
{
    return On.ConstructContextualMenu && On.ConstructContextualMenu(base, x, y);
}

bool SidebarListbox::Event_HeaderPressed(int column)
{
    return On.HeaderPressed && On.HeaderPressed(column);
}

void SidebarListbox::Event_CellAction(int row, int column)
{
    if (On.CellAction)
        On.CellAction(row, column);
}
