/*
 * Changes the rows, selection and column widths of the list while keeping its bookkeeping in step.
 * Adds and inserts end in insertRowAt and single removals in RemoveRow, which adjust the anchor,
 * last index and first-selected hint along with the store. The hint is a lower bound: no selected
 * row lies before it, so a search can start there. Selection setters raise no event; removing
 * selected rows posts one Event_Change through a zero timer.
 */
#include "ui/controls/list/ListboxBase.h"

#include "platform/Exceptions.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

ListboxBase::ListboxBase(QWidget* parent)
    : ListboxView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
}

ListboxBase::~ListboxBase() = default;

// --- Rows --------------------------------------------------------------------------------------------------------

int ListboxBase::insertionIndexForAdd()
{
    // While a folder opens, its rows go below it, one after another.
    if (m_expandInsertAt >= 0)
        return m_expandInsertAt++;
    return ListCount();
}

ListRow& ListboxBase::insertRowAt(int row, const QString& text, bool folder)
{
    // Rows added while a folder opens take the depth of its children; InsertRow and InsertFolder
    // overwrite this with their own indent.
    const int depth = m_expandInsertAt >= 0 ? m_expandDepth : 0;
    if (row < m_firstSelectedHint)
        m_firstSelectedHint = row;
    ListRow& record = m_rows.Insert(row);
    record.cell0.text = text;
    record.folder = folder;
    record.depth = depth;
    m_lastIndex = row;
    // An insert at or above the anchor pushes the anchor's row down by one.
    if (m_anchorRow >= row)
        ++m_anchorRow;
    updateScrollRange();
    InvalidateCell(-1, -1);
    return record;
}

void ListboxBase::AddRow(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    // Asked once per row, since each call moves the insertion point on while a folder opens.
    const int row = insertionIndexForAdd();
    ListRow& record = insertRowAt(row, texts.first(), false);
    for (int i = 1; i < texts.size(); ++i)
        record.Cell(i).text = texts[i];
}

void ListboxBase::AddFolder(const QString& text)
{
    insertRowAt(insertionIndexForAdd(), text, true);
}

void ListboxBase::InsertRow(int row, const QString& text, int indent)
{
    if (row < 0 || row > ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list.").arg(row));
    insertRowAt(row, text, false).depth = std::max(0, indent);
}

void ListboxBase::InsertFolder(int row, const QString& text, int indent)
{
    if (row < 0 || row > ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list.").arg(row));
    insertRowAt(row, text, true).depth = std::max(0, indent);
}

void ListboxBase::rowRemoved(bool wasSelected)
{
    if (wasSelected) {
        --m_selCount;
        postSelectionChange();
    }
    updateScrollRange();
    viewport()->update();
}

void ListboxBase::postSelectionChange()
{
    if (m_changePosted)
        return;
    m_changePosted = true;
    // The flag is cleared before Event_Change runs, so selected rows removed inside a handler post
    // a further change. With the list as the timer's context, nothing fires after the list is
    // destroyed.
    QTimer::singleShot(0, this, [this] {
        m_changePosted = false;
        Event_Change();
    });
}

void ListboxBase::RemoveRow(int row)
{
    checkRow(row);
    // Read before the removal, after which the index belongs to the next row.
    const bool wasSelected = m_rows[row].selected;
    m_rows.Remove(row);
    // A hint equal to the removed row stays, as the following row slides into that index.
    if (m_firstSelectedHint > row)
        --m_firstSelectedHint;
    if (m_anchorRow == row)
        m_anchorRow = -1;
    else if (m_anchorRow > row)
        --m_anchorRow;
    if (m_lastIndex >= ListCount())
        m_lastIndex = ListCount() - 1;
    rowRemoved(wasSelected);
}

void ListboxBase::DeleteAllRows()
{
    const bool hadSelection = m_selCount > 0;
    m_rows.Clear();
    m_selCount = 0;
    m_firstSelectedHint = 0;
    m_anchorRow = -1;
    m_lastIndex = -1;
    m_scrollRow = 0;
    if (hadSelection)
        postSelectionChange();
    updateScrollRange();
    viewport()->update();
}

bool ListboxBase::Expanded(int row) const
{
    checkRow(row);
    return m_rows[row].expanded;
}

void ListboxBase::Expanded(int row, bool value)
{
    checkRow(row);
    ListRow& record = m_rows[row];
    if (!m_hierarchical || !record.folder || record.expanded == value)
        return;
    record.expanded = value;
    const int depth = record.depth;
    if (value) {
        const int savedAt = m_expandInsertAt;
        const int savedDepth = m_expandDepth;
        // For a folder at row 4 with depth 1, the first row the handler adds lands at row 5 with
        // depth 2, the next at row 6.
        m_expandInsertAt = row + 1;
        m_expandDepth = depth + 1;
        try {
            Event_ExpandRow(row);
        } catch (...) {
            // Without this, a handler that throws would leave later AddRow calls inserting below
            // this folder.
            m_expandInsertAt = savedAt;
            m_expandDepth = savedDepth;
            throw;
        }
        m_expandInsertAt = savedAt;
        m_expandDepth = savedDepth;
    } else {
        // Stops at the first row that is not deeper: below a folder of depth 1, depths 2, 3, 2, 1
        // lose the first three. Going through RemoveRow keeps the selection count and anchor
        // right.
        while (row + 1 < ListCount() && m_rows[row + 1].depth > depth)
            RemoveRow(row + 1);
        Event_CollapseRow(row);
    }
    viewport()->update();
}

// --- Selection ---------------------------------------------------------------------------------------------------

bool ListboxBase::Selected(int row) const
{
    // Reading is lenient where the setter checks the row: outside the list nothing is selected.
    if (row < 0 || row >= ListCount())
        return false;
    return m_rows[row].selected;
}

void ListboxBase::Selected(int row, bool value)
{
    checkRow(row);
    ListRow& record = m_rows[row];
    if (record.selected == value)
        return;
    record.selected = value;
    m_selCount += value ? 1 : -1;
    if (value && row < m_firstSelectedHint)
        m_firstSelectedHint = row;
    InvalidateCell(row, -1);
}

int ListboxBase::BaseListIndex() const
{
    if (m_selCount == 0)
        return -1;
    // Storing the row found spares repeated calls the unselected rows in front of it.
    for (int row = std::max(0, m_firstSelectedHint); row < ListCount(); ++row) {
        if (m_rows[row].selected) {
            m_firstSelectedHint = row;
            return row;
        }
    }
    return -1;
}

void ListboxBase::BaseListIndex(int row)
{
    if (row != -1)
        checkRow(row);
    // Starts at the first selected row and ends as soon as the count reaches 0. A row of -1 then
    // leaves the anchor where it was.
    for (int i = BaseListIndex(); m_selCount > 0 && i < ListCount(); ++i)
        if (i >= 0 && m_rows[i].selected)
            Selected(i, false);
    if (row >= 0) {
        Selected(row, true);
        m_anchorRow = row;
        scrollToRow(row);
    }
}

void ListboxBase::SelectAll()
{
    // Sets the flags directly, then settles count, hint and repaint once instead of for each row.
    for (int row = 0; row < ListCount(); ++row)
        m_rows[row].selected = true;
    m_selCount = ListCount();
    m_firstSelectedHint = 0;
    viewport()->update();
}

// --- Columns -----------------------------------------------------------------------------------------------------

void ListboxBase::ColumnCount(int count)
{
    if (count <= 0)
        throw OutOfBoundsException(QStringLiteral("A list has at least one column."));
    // Columns that stay keep their settings; new ones start with an empty width, which is one
    // share.
    m_columns.Resize(count);
    layoutColumns();
    viewport()->update();
}

QString ListboxBase::ColumnWidths() const
{
    return m_columns.ActualWidths();
}

void ListboxBase::ColumnWidths(const QString& widths)
{
    m_columns.GiveWidths(widths);
    layoutColumns();
    viewport()->update();
}

void ListboxBase::layoutColumns()
{
    m_columns.Layout(Width());
    updateHeading();
}

void ListboxBase::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // The scroll bars hold the position and these fields copy it, so the heading and the rows are
    // both redrawn from the same values.
    m_scrollRow = verticalScrollBar()->value();
    m_scrollX = horizontalScrollBar()->value();
    updateHeading();
    viewport()->update();
}
