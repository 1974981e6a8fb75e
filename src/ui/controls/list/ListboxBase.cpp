#include "ui/controls/list/ListboxBase.h"

#include "platform/Exceptions.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
std::function<Qt::KeyboardModifiers()>& modifierSource()
{
    static std::function<Qt::KeyboardModifiers()> source;
    return source;
}
} // namespace

ListboxBase::ListboxBase(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    m_columns.Resize(1);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
}

ListboxBase::~ListboxBase() = default;

void ListboxBase::SetModifierSource(std::function<Qt::KeyboardModifiers()> source)
{
    modifierSource() = std::move(source);
}

Qt::KeyboardModifiers ListboxBase::AsyncModifiers() const
{
    if (modifierSource())
        return modifierSource()();
    if (m_inInputEvent)
        return m_eventModifiers;
    return QGuiApplication::queryKeyboardModifiers();
}

// --- Rows --------------------------------------------------------------------------------------------------------

void ListboxBase::checkRow(int row) const
{
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list of %2 rows.").arg(row).arg(ListCount()));
}

void ListboxBase::checkCell(int row, int column) const
{
    checkRow(row);
    // Cells past the last column keep their texts and tags, as the framework's do (up to its 64 columns and more).
    if (column < 0)
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list.").arg(column));
}

const ListCell* ListboxBase::findCell(int row, int column) const
{
    checkCell(row, column);
    return m_rows[row].FindCell(column);
}

ListCell& ListboxBase::cell(int row, int column)
{
    checkCell(row, column);
    return m_rows[row].Cell(column);
}

int ListboxBase::insertionIndexForAdd()
{
    // While a folder opens, its rows go below it, one after another.
    if (m_expandInsertAt >= 0)
        return m_expandInsertAt++;
    return ListCount();
}

ListRow& ListboxBase::insertRowAt(int row, const QString& text, bool folder)
{
    const int depth = m_expandInsertAt >= 0 ? m_expandDepth : 0;
    if (row < m_firstSelectedHint)
        m_firstSelectedHint = row;
    ListRow& record = m_rows.Insert(row);
    record.cell0.text = text;
    record.folder = folder;
    record.depth = depth;
    m_lastIndex = row;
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
    QTimer::singleShot(0, this, [this] {
        m_changePosted = false;
        Event_Change();
    });
}

void ListboxBase::RemoveRow(int row)
{
    checkRow(row);
    const bool wasSelected = m_rows[row].selected;
    m_rows.Remove(row);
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

QString ListboxBase::Cell(int row, int column) const
{
    const ListCell* c = findCell(row, column);
    return c ? c->text : QString();
}

void ListboxBase::Cell(int row, int column, const QString& text)
{
    cell(row, column).text = text;
    InvalidateCell(row, column);
}

QVariant ListboxBase::RowTag(int row) const
{
    checkRow(row);
    return m_rows[row].tag;
}

void ListboxBase::RowTag(int row, const QVariant& tag)
{
    checkRow(row);
    m_rows[row].tag = tag;
}

QVariant ListboxBase::CellTag(int row, int column) const
{
    const ListCell* c = findCell(row, column);
    return c ? c->tag : QVariant();
}

void ListboxBase::CellTag(int row, int column, const QVariant& tag)
{
    cell(row, column).tag = tag;
}

#define LISTBOX_CELL_FIELD(Name, Type, field)                                                                          \
    Type ListboxBase::Name(int row, int column) const                                                                  \
    {                                                                                                                  \
        const ListCell* c = findCell(row, column);                                                                     \
        return c ? Type(c->field) : Type();                                                                            \
    }

LISTBOX_CELL_FIELD(CellCheck, bool, check)
LISTBOX_CELL_FIELD(CellAlignmentOffset, int, alignmentOffset)
LISTBOX_CELL_FIELD(CellType, int, cellType)
LISTBOX_CELL_FIELD(CellAlignment, int, alignment)
LISTBOX_CELL_FIELD(CellBold, bool, bold)
LISTBOX_CELL_FIELD(CellItalic, bool, italic)
LISTBOX_CELL_FIELD(CellUnderline, bool, underline)
#undef LISTBOX_CELL_FIELD

void ListboxBase::CellCheck(int row, int column, bool value)
{
    cell(row, column).check = value;
    InvalidateCell(row, column);
}

void ListboxBase::CellAlignmentOffset(int row, int column, int offset)
{
    cell(row, column).alignmentOffset = offset;
    InvalidateCell(row, column);
}

void ListboxBase::CellType(int row, int column, int type)
{
    cell(row, column).cellType = qint8(type);
    InvalidateCell(row, column);
}

void ListboxBase::CellAlignment(int row, int column, int alignment)
{
    cell(row, column).alignment = qint8(alignment);
    InvalidateCell(row, column);
}

void ListboxBase::CellBold(int row, int column, bool value)
{
    cell(row, column).bold = value;
    InvalidateCell(row, column);
}

void ListboxBase::CellItalic(int row, int column, bool value)
{
    cell(row, column).italic = value;
    InvalidateCell(row, column);
}

void ListboxBase::CellUnderline(int row, int column, bool value)
{
    cell(row, column).underline = value;
    InvalidateCell(row, column);
}

bool ListboxBase::RowIsFolder(int row) const
{
    checkRow(row);
    return m_rows[row].folder;
}

int ListboxBase::RowDepth(int row) const
{
    checkRow(row);
    return m_rows[row].depth;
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
        m_expandInsertAt = row + 1;
        m_expandDepth = depth + 1;
        try {
            Event_ExpandRow(row);
        } catch (...) {
            m_expandInsertAt = savedAt;
            m_expandDepth = savedDepth;
            throw;
        }
        m_expandInsertAt = savedAt;
        m_expandDepth = savedDepth;
    } else {
        while (row + 1 < ListCount() && m_rows[row + 1].depth > depth)
            RemoveRow(row + 1);
        Event_CollapseRow(row);
    }
    viewport()->update();
}

// --- Selection ---------------------------------------------------------------------------------------------------

bool ListboxBase::Selected(int row) const
{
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
    for (int i = BaseListIndex(); m_selCount > 0 && i < ListCount(); ++i)
        if (i >= 0 && m_rows[i].selected)
            Selected(i, false);
    if (row >= 0) {
        Selected(row, true);
        m_anchorRow = row;
        scrollToRow(row);
    }
}

// The least scroll that shows the whole row, so that a selection made by key or by code is never out of sight.
void ListboxBase::scrollToRow(int row)
{
    const int fullRows = std::max(1, Height() / std::max(1, RowHeight()));
    if (row < m_scrollRow)
        ScrollPosition(row);
    else if (row >= m_scrollRow + fullRows)
        ScrollPosition(row - fullRows + 1);
}

void ListboxBase::SelectAll()
{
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

#define LISTBOX_COLUMN_FIELD(Name, Type, field)                                                                        \
    Type ListboxBase::Name(int column) const                                                                           \
    {                                                                                                                  \
        return m_columns.At(column).field;                                                                             \
    }                                                                                                                  \
    void ListboxBase::Name(int column, Type value)                                                                     \
    {                                                                                                                  \
        m_columns.At(column).field = value;                                                                            \
        updateHeading();                                                                                               \
        viewport()->update();                                                                                          \
    }

LISTBOX_COLUMN_FIELD(ColumnMinWidthActual, int, minWidth)
LISTBOX_COLUMN_FIELD(ColumnMaxWidthActual, int, maxWidth)
LISTBOX_COLUMN_FIELD(ColumnUserResizable, bool, userResizable)
LISTBOX_COLUMN_FIELD(HeaderType, int, headerType)
LISTBOX_COLUMN_FIELD(ColumnSortDirection, int, sortDirection)
LISTBOX_COLUMN_FIELD(ColumnAlignment, int, alignment)
#undef LISTBOX_COLUMN_FIELD

int ListboxBase::ColumnWidthActual(int column) const
{
    return m_columns.At(column).widthActual;
}

void ListboxBase::ColumnWidthActual(int column, int width)
{
    Column& c = m_columns.At(column);
    c.widthActual = width;
    c.widthSpec = QString::number(width);
    updateHeading();
    viewport()->update();
}

QString ListboxBase::Heading(int column) const
{
    return m_columns.At(column).heading;
}

void ListboxBase::Heading(int column, const QString& text)
{
    m_columns.At(column).heading = text;
    updateHeading();
}

void ListboxBase::SortedColumn(int column)
{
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
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int i = lo, j = mid, k = lo;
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
    for (int i : order)
        sorted.push_back(std::move(m_rows[i]));
    for (int i = 0; i < n; ++i)
        m_rows[i] = std::move(sorted[size_t(i)]);
    m_firstSelectedHint = 0;
    m_anchorRow = -1;
    updateHeading();
    viewport()->update();
}

// --- Settings and geometry -------------------------------------------------------------------------------------

void ListboxBase::DefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    updateScrollRange();
    viewport()->update();
}

int ListboxBase::RowHeight() const
{
    if (m_defaultRowHeight > 0)
        return m_defaultRowHeight;
    return QFontMetrics(font()).height() + 4;
}

void ListboxBase::TextFont(const QString& fontName)
{
    m_textFont = fontName;
    viewport()->update();
}

void ListboxBase::TextSize(double size)
{
    m_textSize = size;
    viewport()->update();
}

bool ListboxBase::Active() const
{
    return isEnabled() && isActiveWindow();
}

void ListboxBase::ScrollPosition(int row)
{
    m_scrollRow = std::clamp(row, 0, ListCount());
    updateScrollRange();
    viewport()->update();
}

void ListboxBase::ScrollPositionX(int x)
{
    m_scrollX = std::max(0, x);
    horizontalScrollBar()->setValue(m_scrollX);
    viewport()->update();
}

void ListboxBase::updateScrollRange()
{
    const int fullRows = std::max(1, Height() / std::max(1, RowHeight()));
    QScrollBar* bar = verticalScrollBar();
    QScrollBar* hbar = horizontalScrollBar();
    const int oldMaximum = bar->maximum();
    const int oldHMaximum = hbar->maximum();
    {
        const QSignalBlocker block(bar);
        bar->setRange(0, std::max({ 0, ListCount() - fullRows, m_scrollRow }));
        bar->setPageStep(fullRows);
        bar->setValue(m_scrollRow);
        int total = 0;
        for (const Column& c : m_columns)
            total += c.widthActual;
        const QSignalBlocker blockH(hbar);
        hbar->setRange(0, std::max(0, total - Width()));
        hbar->setPageStep(Width());
        hbar->setValue(m_scrollX);
    }
    // The blocked range changes never reached the scroll area, which shows a bar only while its range is not empty.
    // Told only when a bar is to show or hide: the scroll area lays itself out again at every notice, and rows come
    // and go by the thousand.
    if ((bar->maximum() > 0) != (oldMaximum > 0))
        emit bar->rangeChanged(bar->minimum(), bar->maximum());
    if ((hbar->maximum() > 0) != (oldHMaximum > 0))
        emit hbar->rangeChanged(hbar->minimum(), hbar->maximum());
}

void ListboxBase::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    m_scrollRow = verticalScrollBar()->value();
    m_scrollX = horizontalScrollBar()->value();
    updateHeading();
    viewport()->update();
}

int ListboxBase::Height() const
{
    return viewportSize().height();
}

int ListboxBase::Width() const
{
    return viewportSize().width();
}

// Qt lays the viewport out when it delivers the list's resize, which it holds back until the list is shown; until
// then the viewport's size comes from the list's own.
QSize ListboxBase::viewportSize() const
{
    return testAttribute(Qt::WA_PendingResizeEvent) ? maximumViewportSize() : viewport()->size();
}

int ListboxBase::RowFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return -1;
    const int row = m_scrollRow + y / std::max(1, RowHeight());
    return row < ListCount() ? row : -1;
}

int ListboxBase::ColumnLeft(int column) const
{
    int left = -m_scrollX;
    for (int i = 0; i < column && i < ColumnCount(); ++i)
        left += m_columns[size_t(i)].widthActual;
    return left;
}

int ListboxBase::BaseColumnFromXY(int x, int y) const
{
    Q_UNUSED(y);
    int left = -m_scrollX;
    for (int i = 0; i < ColumnCount(); ++i) {
        const int w = m_columns[size_t(i)].widthActual;
        if (x >= left && x < left + w)
            return i;
        left += w;
    }
    return -1;
}

bool ListboxBase::cellRect(int row, int column, QRect& rect) const
{
    const int h = RowHeight();
    const int top = (row - m_scrollRow) * h;
    if (top + h <= 0 || top >= Height())
        return false;
    if (column < 0) {
        rect = QRect(0, top, Width(), h);
        return true;
    }
    rect = QRect(ColumnLeft(column), top, m_columns[size_t(column)].widthActual, h);
    return true;
}

void ListboxBase::InvalidateCell(int row, int column)
{
    if (row < 0) {
        viewport()->update();
        return;
    }
    QRect rect;
    if (column < ColumnCount() && cellRect(row, column, rect))
        viewport()->update(rect);
}

void ListboxBase::Invalidate(bool erase)
{
    Q_UNUSED(erase);
    viewport()->update();
}
