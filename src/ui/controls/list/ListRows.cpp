/*
 * Stores rows around a movable gap and makes cells past column 0 on demand. Insert and Remove
 * first bring the gap to the edited place, so neighbouring edits move few rows. Both can relocate
 * rows, so a row reference must not be kept across them.
 */
#include "ui/controls/list/ListRows.h"

#include <algorithm>

ListCell& ListRow::Cell(int column)
{
    if (column == 0)
        return cell0;
    if (!more)
        more = std::make_unique<std::vector<ListCell>>();
    if (more->size() < size_t(column))
        more->resize(size_t(column));
    return (*more)[size_t(column) - 1];
}

const ListCell* ListRow::FindCell(int column) const
{
    if (column == 0)
        return &cell0;
    if (!more || more->size() < size_t(column))
        return nullptr;
    return &(*more)[size_t(column) - 1];
}

void ListRows::moveGapTo(size_t index)
{
    // With the gap at [5, 8) and index 3, rows 3 and 4 go to slots 6 and 7 and the gap becomes [3,
    // 6).
    if (index < m_gapStart) {
        // Rows [index, gapStart) move to the end of the gap.
        std::move_backward(m_rows.begin() + index, m_rows.begin() + m_gapStart, m_rows.begin() + m_gapEnd);
        const size_t shift = m_gapStart - index;
        m_gapStart = index;
        m_gapEnd -= shift;
    } else if (index > m_gapStart) {
        const size_t count = index - m_gapStart;
        std::move(m_rows.begin() + m_gapEnd, m_rows.begin() + m_gapEnd + count, m_rows.begin() + m_gapStart);
        m_gapStart += count;
        m_gapEnd += count;
    }
}

ListRow& ListRows::Insert(int index)
{
    if (gapLength() == 0) {
        // Grow by half, the new gap at the end, then move it into place.
        const size_t size = m_rows.size();
        const size_t grow = std::max<size_t>(16, size / 2);
        m_rows.resize(size + grow);
        m_gapStart = size;
        m_gapEnd = size + grow;
    }
    moveGapTo(size_t(index));
    ListRow& row = m_rows[m_gapStart++];
    // A slot whose row was moved away can still hold its plain fields, such as depth and selected.
    row = ListRow();
    return row;
}

void ListRows::Remove(int index)
{
    // With the gap right behind the row, widening it by one swallows the row; removing the row
    // before it then moves nothing.
    moveGapTo(size_t(index) + 1);
    m_rows[--m_gapStart] = ListRow();
}

void ListRows::Clear()
{
    std::vector<ListRow>().swap(m_rows);
    m_gapStart = m_gapEnd = 0;
}
