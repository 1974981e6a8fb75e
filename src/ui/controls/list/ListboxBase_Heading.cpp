/*
 * Keeps the heading bar above the rows, sorts the rows by a column and handles the disclosure
 * triangle of folder rows. A heading press goes through headingClicked, which settles the column's
 * direction, offers the press to Event_HeaderPressed and falls back to Sort. Sort works from
 * m_sortedColumn and that column's sortDirection, so both must be set before it is called.
 */
#include "ui/controls/list/ListboxBase.h"

#include "ui/controls/list/ListHeadingBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace {
// The width at the left of column 0 that a hierarchical list keeps for the disclosure triangles.
constexpr int kDisclosureWidth = 20;
} // namespace

// --- Heading bar -------------------------------------------------------------------------------------------------

void ListboxBase::HasHeading(bool value)
{
    if (value == m_hasHeading)
        return;
    // Set before the margins are computed, because HeadingHeight answers 0 while this flag is
    // false.
    m_hasHeading = value;
    if (value)
        m_headingBar = std::make_unique<ListHeadingBar>(*this);
    else
        m_headingBar.reset();
    setViewportMargins(0, value ? HeadingHeight() : 0, 0, 0);
    updateHeading();
}

int ListboxBase::HeadingHeight() const
{
    return m_hasHeading ? QFontMetrics(font()).height() + 6 : 0;
}

void ListboxBase::updateHeading()
{
    if (!m_headingBar)
        return;
    const QRect area = viewport()->geometry();
    // The bar lies in the viewport's top margin, outside the scrolled area: with a font height of
    // 16 the margin is 22, and the bar starts 22 pixels above the viewport's top.
    m_headingBar->setGeometry(area.left(), area.top() - HeadingHeight(), area.width(), HeadingHeight());
    m_headingBar->show();
    m_headingBar->update();
}

void ListboxBase::columnChanged(bool rowsToo)
{
    updateHeading();
    if (rowsToo)
        viewport()->update();
}

void ListboxBase::headingClicked(int column)
{
    // A column whose header type is 1 takes no press.
    if (HeaderType(column) == 1)
        return;
    Column& c = m_columns[size_t(column)];
    // A second press on the sorted column flips 1 to -1 and back. Another column keeps the
    // direction it had, and a 0 becomes 1.
    if (column == m_sortedColumn)
        c.sortDirection = c.sortDirection == 1 ? -1 : 1;
    else if (c.sortDirection == 0)
        c.sortDirection = 1;
    m_headingIndex = column;
    m_sortedColumn = column;
    // An owner that answers True sorts the rows itself.
    if (!Event_HeaderPressed(column))
        Sort();
    // Needed even after Sort, which returns without repainting when there are fewer than two rows.
    updateHeading();
    viewport()->update();
}

// --- Sort --------------------------------------------------------------------------------------------------------

void ListboxBase::SortedColumn(int column)
{
    // Stored even when out of range: a column such as -1 leaves the list with no sorted column,
    // and later calls of Sort do nothing.
    m_sortedColumn = column;
    if (column >= 0 && column < ColumnCount()) {
        if (m_columns[size_t(column)].sortDirection == 0)
            m_columns[size_t(column)].sortDirection = 1;
        Sort();
    }
}

void ListboxBase::PressHeader(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    if (m_columns[size_t(column)].sortDirection == 0)
        m_columns[size_t(column)].sortDirection = 1;
    Event_HeaderPressed(column);
    Sort();
}

void ListboxBase::Sort()
{
    const int column = m_sortedColumn;
    if (column < 0 || column >= ColumnCount() || ListCount() < 2)
        return;
    const bool descending = m_columns[size_t(column)].sortDirection == -1;
    // Compares rows by their current numbers, so no row may move until the order is complete. The
    // sign of result counts, and descending reverses the owner's answer as well as the text
    // comparison.
    auto less = [&](int a, int b) {
        int result = 0;
        if (!Event_CompareRows(a, b, column, result))
            result = Cell(a, column).compare(Cell(b, column), Qt::CaseInsensitive);
        return descending ? result > 0 : result < 0;
    };
    // A bottom-up merge sort over row numbers: stable, and safe with any comparison (an inconsistent owner
    // order only gives an odd order, never a read outside the rows).
    const int n = ListCount();
    std::vector<int> order(static_cast<size_t>(n));
    std::vector<int> buffer(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // Each pass merges neighbouring runs of width rows. With 5 rows the widths are 1, 2 and 4; at
    // width 2 the last run starts at 4, mid and hi are both cut to 5, and the row is copied
    // unchanged.
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int i = lo, j = mid, k = lo;
            // The right run wins only when strictly less, so equal rows keep their order in both
            // directions.
            while (i < mid && j < hi)
                buffer[size_t(k++)]
                    = less(order[size_t(j)], order[size_t(i)]) ? order[size_t(j++)] : order[size_t(i++)];
            while (i < mid)
                buffer[size_t(k++)] = order[size_t(i++)];
            while (j < hi)
                buffer[size_t(k++)] = order[size_t(j++)];
        }
        order.swap(buffer);
    }
    std::vector<ListRow> sorted;
    sorted.reserve(size_t(n));
    // Whole rows are moved, so tags, selection and depth travel with the cells.
    for (int i : order)
        sorted.push_back(std::move(m_rows[i]));
    for (int i = 0; i < n; ++i)
        m_rows[i] = std::move(sorted[size_t(i)]);
    // Row numbers remembered from before the sort now point at other rows.
    m_firstSelectedHint = 0;
    m_anchorRow = -1;
    updateHeading();
    viewport()->update();
}

// --- Disclosure triangles ----------------------------------------------------------------------------------------

bool ListboxBase::disclosureHit(int row, int column, QPoint at) const
{
    if (!m_hierarchical || column != 0 || row < 0 || row >= ListCount() || !m_rows[row].folder)
        return false;
    // Measured from the scrolled left edge of column 0: scrolled by 15, a press at 10 gives 25 and
    // misses the triangle.
    const int x = at.x() - ColumnLeft(0);
    return x >= 0 && x < kDisclosureWidth;
}

void ListboxBase::paintDisclosure(QPainter& painter, int row, int h) const
{
    // Coordinates start at the painter's origin, so the caller must have moved it to the cell's
    // corner. With h at 20 the centre is (10, 10).
    const int cx = kDisclosureWidth / 2;
    const int cy = h / 2;
    QPolygon triangle;
    if (m_rows[row].expanded)
        triangle << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
    else
        triangle << QPoint(cx - 2, cy - 4) << QPoint(cx - 2, cy + 4) << QPoint(cx + 3, cy);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_rows[row].selected && Active() ? QColor(Qt::white) : QColor(0x707070));
    painter.drawPolygon(triangle);
    painter.restore();
}
