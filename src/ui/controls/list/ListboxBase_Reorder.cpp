/*
 * Works out where a dragged row would land and carries out the move on release. Both steps treat
 * the row and the deeper rows right after it as one block, and both count the target as if that
 * block were already taken out.
 */
#include "ui/controls/list/ListboxBase.h"

#include <algorithm>
#include <vector>

int ListboxBase::reorderTargetAt(int y) const
{
    // The gap between rows nearest the pointer, then where the dragged row ends up once it is taken out.
    const int h = std::max(1, RowHeight());
    // Adding half a row rounds to the nearest gap: with rows of 20, y at 35 gives gap 2.
    const int gap = std::clamp(m_scrollRow + (y + h / 2) / h, 0, ListCount());
    int block = 1;
    while (m_pressRow + block < ListCount() && m_rows[m_pressRow + block].depth > m_rows[m_pressRow].depth)
        ++block;
    if (gap > m_pressRow && gap <= m_pressRow + block)
        return m_pressRow;
    // Row 1 with a block of 2 dropped at gap 5 lands at 3.
    return gap > m_pressRow ? gap - block : gap;
}

void ListboxBase::finishReorder()
{
    const int from = m_pressRow;
    const int to = m_reorderTarget;
    m_reorderTarget = -1;
    viewport()->update();
    if (from < 0 || from >= ListCount() || to == from)
        return;
    // A folder moves with the rows inside it.
    const int depth = m_rows[from].depth;
    int block = 1;
    while (from + block < ListCount() && m_rows[from + block].depth > depth)
        ++block;
    int parentRow = -1;
    if (m_hierarchical) {
        // The row just above the drop, in numbering from before the move; parentRow uses that
        // numbering too, unlike to.
        const int above = to > from ? to + block - 1 : to - 1;
        for (int row = above; row >= 0 && parentRow < 0; --row)
            if (m_rows[row].folder && m_rows[row].depth < depth && (row < from || row >= from + block))
                parentRow = row;
    }
    if (Event_DragReorderRows(to, parentRow))
        return;
    std::vector<ListRow> moving;
    moving.reserve(size_t(block));
    for (int i = 0; i < block; ++i)
        moving.push_back(std::move(m_rows[from + i]));
    // The following rows slide up after each removal, so the index stays the same.
    for (int i = 0; i < block; ++i)
        m_rows.Remove(from);
    for (int i = 0; i < block; ++i)
        m_rows.Insert(to + i) = std::move(moving[size_t(i)]);
    m_firstSelectedHint = 0;
    m_anchorRow = to;
    m_lastIndex = to;
    viewport()->update();
}
