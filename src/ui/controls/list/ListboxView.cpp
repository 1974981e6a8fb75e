#include "ui/controls/list/ListboxView.h"

#include "graphics/PictureVBK.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

ListboxView::ListboxView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
}

// --- Settings ----------------------------------------------------------------------------------------------------

void ListboxView::DefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    updateScrollRange();
    viewport()->update();
}

int ListboxView::RowHeight() const
{
    if (m_defaultRowHeight > 0)
        return m_defaultRowHeight;
    return QFontMetrics(font()).height() + 4;
}

void ListboxView::TextFont(const QString& fontName)
{
    m_textFont = fontName;
    viewport()->update();
}

void ListboxView::TextSize(double size)
{
    m_textSize = size;
    viewport()->update();
}

bool ListboxView::Active() const
{
    return isEnabled() && isActiveWindow();
}

int ListboxView::BackingScale() const
{
    return PictureVBK::MemberScale(devicePixelRatioF());
}

// --- Scrolling and geometry --------------------------------------------------------------------------------------

void ListboxView::ScrollPosition(int row)
{
    m_scrollRow = std::clamp(row, 0, ListCount());
    updateScrollRange();
    viewport()->update();
}

void ListboxView::ScrollPositionX(int x)
{
    m_scrollX = std::max(0, x);
    horizontalScrollBar()->setValue(m_scrollX);
    viewport()->update();
}

void ListboxView::updateScrollRange()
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

// The least scroll that shows the whole row, so that a selection made by key or by code is never out of sight.
void ListboxView::scrollToRow(int row)
{
    const int fullRows = std::max(1, Height() / std::max(1, RowHeight()));
    if (row < m_scrollRow)
        ScrollPosition(row);
    else if (row >= m_scrollRow + fullRows)
        ScrollPosition(row - fullRows + 1);
}

int ListboxView::Height() const
{
    return viewportSize().height();
}

int ListboxView::Width() const
{
    return viewportSize().width();
}

// Qt lays the viewport out when it delivers the list's resize, which it holds back until the list is shown; until
// then the viewport's size comes from the list's own.
QSize ListboxView::viewportSize() const
{
    return testAttribute(Qt::WA_PendingResizeEvent) ? maximumViewportSize() : viewport()->size();
}

int ListboxView::RowFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return -1;
    const int row = m_scrollRow + y / std::max(1, RowHeight());
    return row < ListCount() ? row : -1;
}

int ListboxView::ColumnLeft(int column) const
{
    int left = -m_scrollX;
    for (int i = 0; i < column && i < ColumnCount(); ++i)
        left += m_columns[size_t(i)].widthActual;
    return left;
}

int ListboxView::BaseColumnFromXY(int x, int y) const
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

// --- Drawing -----------------------------------------------------------------------------------------------------

bool ListboxView::cellRect(int row, int column, QRect& rect) const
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

void ListboxView::InvalidateCell(int row, int column)
{
    if (row < 0) {
        viewport()->update();
        return;
    }
    QRect rect;
    if (column < ColumnCount() && cellRect(row, column, rect))
        viewport()->update(rect);
}

void ListboxView::Invalidate(bool erase)
{
    Q_UNUSED(erase);
    viewport()->update();
}
