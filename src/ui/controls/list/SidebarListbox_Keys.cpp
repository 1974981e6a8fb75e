/*
 * Turns key presses, typed text and mouse positions into a new selection that avoids header rows.
 * Event_KeyDown tries the navigation codes first, then the On.KeyDown handler, then the type-ahead
 * search. Plain moves go through ListIndex(row), which refuses headers and reports through
 * On.Change, while Shift adds rows with Selected. ListIndex() serves as the upper end of the
 * selection and SelEndIndex() as its lower end. The search keeps its typed text and its time in
 * LastKeyPressed and LastKeyPressedAt between calls.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

bool SidebarListbox::Event_KeyDown(const QString& key)
{
    // An empty key becomes code 0, which matches none of the codes below and so reaches the
    // handler.
    const int c = key.isEmpty() ? 0 : key.at(0).unicode();
    if (c == 30) {
        moveUp();
        return true;
    }
    if (c == 31) {
        moveDown();
        return true;
    }
    // Home, End, Page Up and Page Down; with Control they are other keys (Control-A is code 1 too).
    const bool plain = !(AsyncModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (c == 1 || c == 4 || c == 11 || c == 12)) {
        moveToKey(c);
        return true;
    }
    // Code 29 expands the current row and 28 collapses it. With nothing selected both fall through
    // to the handler.
    if ((c == 29 || c == 28) && ListIndex() != -1) {
        Expanded(ListIndex(), c == 29);
        return true;
    }
    if (On.KeyDown && On.KeyDown(key))
        return true;
    return SearchOnKeydown ? HandleKeyDownSearch(key) : false;
}

// The search starts one step beyond from, so from itself is not returned: -1 with step 1 begins at
// row 0, and ListCount() with step -1 begins at the last row. The result is -1 when only headers,
// or nothing, lie that way.
int SidebarListbox::nextRowNotHeader(int from, int step)
{
    for (int row = from + step; row >= 0 && row < ListCount(); row += step) {
        if (!RowIsHeader(row))
            return row;
    }
    return -1;
}

// With nothing selected, up selects the last row and down the first.
void SidebarListbox::moveUp()
{
    if (ListIndex() == -1) {
        if (const int last = nextRowNotHeader(ListCount(), -1); last != -1)
            ListIndex(last);
        return;
    }
    const int target = nextRowNotHeader(ListIndex(), -1);
    if (target == -1)
        return;
    if (AsyncModifiers() & Qt::ShiftModifier) {
        Selected(target, true);
        if (ListIndex() < ScrollPosition())
            ScrollPosition(ListIndex());
    } else {
        ListIndex(target);
    }
    // The list header is drawn in place of the row at this position, so the view goes up one more
    // row to uncover the selected one.
    if (VisualRowIsEntireListHeaderVBK(ListIndex()))
        ScrollPosition(ScrollPosition() - 1);
}

void SidebarListbox::moveDown()
{
    if (ListIndex() == -1) {
        if (const int first = nextRowNotHeader(-1, 1); first != -1)
            ListIndex(first);
        return;
    }
    const int target = nextRowNotHeader(SelEndIndex(), 1);
    if (target == -1)
        return;
    if (AsyncModifiers() & Qt::ShiftModifier) {
        Selected(target, true);
        // The top row that puts target last in the view: with a height of 200 and rows of 20,
        // target 12 gives 12 - 10 + 1 = 3, so rows 3 to 12 show.
        const int top = target - int(std::floor(double(Height()) / RowHeight())) + 1;
        if (top < SelEndIndex())
            ScrollPosition(top);
    } else {
        ListIndex(target);
    }
}

// The selection moves with the view: to the first or last row, or a page of rows up from the first selected row or
// down from the last, onto the nearest row that is not a header. With Shift, in a list of many selected rows, the
// selection grows from its far end to that row instead.
void SidebarListbox::moveToKey(int code)
{
    const int first = nextRowNotHeader(-1, 1);
    const int last = nextRowNotHeader(ListCount(), -1);
    if (first == -1)
        return;
    // Both limits matter: the inner one prevents a division by zero, the outer one keeps a page at
    // one row or more when the list is lower than a row.
    const int page = std::max(1, Height() / std::max(1, RowHeight()));
    int target = first;
    int step = 1;
    if (code == 4) {
        target = last;
    } else if (code == 11) {
        target = ListIndex() == -1 ? last : std::max(first, ListIndex() - page);
        step = -1;
    } else if (code == 12) {
        target = SelEndIndex() == -1 ? first : std::min(last, SelEndIndex() + page);
    }
    // A page jump can land on a header. Page Down onto a header at row 15 tries 16 and beyond
    // first, and turns back to 14 only if nothing is found there.
    if (RowIsHeader(target)) {
        const int near = nextRowNotHeader(target, step);
        target = near != -1 ? near : nextRowNotHeader(target, -step);
    }
    if ((AsyncModifiers() & Qt::ShiftModifier) && SelectionType() == 1 && ListIndex() != -1) {
        extendSelectionTo(target);
        return;
    }
    ListIndex(target);
}

void SidebarListbox::extendSelectionTo(int target)
{
    // The far end stays fixed. With rows 5 to 8 selected, target 2 selects 2 to 8 and target 12
    // selects 5 to 12. Rows are only added, so a target inside the range takes none away.
    const int from = target < ListIndex() ? SelEndIndex() : ListIndex();
    for (int row = std::min(from, target); row <= std::max(from, target); ++row)
        if (!RowIsHeader(row))
            Selected(row, true);
    scrollToRow(target);
    Event_Change();
}

bool SidebarListbox::HandleKeyDownSearch(const QString& key)
{
    if (AsyncModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int c = key.isEmpty() ? 0 : key.at(0).unicode();
    if (key.isEmpty() || c == 3 || c == 13 || c == 8 || c == 28 || c == 29 || c == 31 || c == 30 || c == 127)
        return false;
    int column = SortedColumn();
    if (column == -1)
        column = DefaultSearchColumn;
    if (column == -1)
        column = 0;
    column = std::min(std::max(column, 0), ColumnCount() - 1);

    const double now = double(Clock::Ticks());
    const double elapsed = now - LastKeyPressedAt;
    // A repeat of the same key within 20 ticks is dropped. The stored time is left alone, so the
    // 20 ticks count from the last accepted key.
    if (elapsed < 20 && !LastKeyPressed.isEmpty()
        && key.compare(LastKeyPressed.right(key.size()), Qt::CaseInsensitive) == 0)
        return false;
    // Keys less than 60 ticks apart build up a prefix: "b" and then "e" look for "be". After a
    // longer pause the new key starts afresh.
    LastKeyPressed = elapsed < 60 ? LastKeyPressed + key : key;
    LastKeyPressedAt = now;

    const QString wanted = LastKeyPressed.toLower();
    for (int row = 0; row < ListCount(); ++row) {
        if (PrivateRowData(row).RowIsHeader)
            continue;
        if (Cell(row, column).left(wanted.size()).toLower() == wanted) {
            ListIndex(row);
            return true;
        }
    }
    if (!RequiresSelection())
        ListIndex(-1);
    return false;
}

void SidebarListbox::Event_Change()
{
    UpdateScrollbar();
    const int index = ListIndex();
    if (RowInBounds(index)) {
        if (SelCount() < 1) {
            if (On.Change)
                On.Change();
            // Set after the handler has run, so during On.Change it still holds the previous
            // index, and a selection made by the handler is the one recorded.
            m_lastListIndex = ListIndex();
            return;
        }
        std::vector<int> headers;
        bool anyOrdinary = false;
        for (int row = 0; row < ListCount(); ++row) {
            if (!Selected(row))
                continue;
            if (RowIsHeader(row))
                headers.push_back(row);
            else
                anyOrdinary = true;
        }
        // Headers alone do not count as a selection, so it is cleared. ListIndex(-1) makes the
        // On.Change call in this case.
        if (!anyOrdinary) {
            ListIndex(-1);
            return;
        }
        for (int row : headers)
            Selected(row, false);
        if (On.Change)
            On.Change();
        m_lastListIndex = ListIndex();
        return;
    }
    if (ListIndex() != -1)
        ListIndex(-1);
    if (On.Change)
        On.Change();
    m_lastListIndex = ListIndex();
}

void SidebarListbox::ListIndex(int row)
{
    // -1 is let through because it clears the selection. Other rows out of range, and headers, are
    // ignored without a call to On.Change.
    if (row != -1 && (!RowInBounds(row) || RowIsHeader(row)))
        return;
    BaseListIndex(row);
    if (On.Change)
        On.Change();
}

int SidebarListbox::SelEndIndex() const
{
    if (SelCount() == 0)
        return -1;
    for (int row = ListCount() - 1; row >= 0; --row)
        if (Selected(row))
            return row;
    return -1;
}

// The whole list is searched for tag before fallbackTag is tried at all, so a match for tag in the
// last row wins over one for fallbackTag in the first.
void SidebarListbox::SetListboxSelection(const QVariant& tag, const QVariant& fallbackTag, int fallbackRow)
{
    for (const QVariant& wanted : { tag, fallbackTag }) {
        for (int row = 0; row < ListCount(); ++row) {
            if (RowTag(row) == wanted) {
                ListIndex(row);
                return;
            }
        }
    }
    ListIndex(fallbackRow);
}

void SidebarListbox::SetSelectionFromXY(int x, int y)
{
    const int row = RowFromXY(x, y);
    // A drag calls this again and again over one row; leaving early on the current row avoids
    // repeated change reports.
    if (!RowInBounds(row) || RowIsHeader(row) || row == ListIndex())
        return;
    const Qt::KeyboardModifiers modifiers = AsyncModifiers();
    if (modifiers & Qt::ShiftModifier) {
        const int index = ListIndex();
        // The current row is left out since it is selected already: with index 5, a click on row 8
        // adds 6 to 8 and one on row 2 adds 2 to 4.
        const int from = row < index ? row : index + 1;
        const int to = row < index ? index - 1 : row;
        for (int i = from; i <= to; ++i)
            if (!RowIsHeader(i))
                Selected(i, true);
    } else if (modifiers & Qt::ControlModifier) {
        Selected(row, !Selected(row));
    } else {
        ListIndex(row);
    }
}

void SidebarListbox::Event_KeyUp(const QString& key)
{
    UpdateScrollbar();
    if (On.KeyUp)
        On.KeyUp(key);
}
