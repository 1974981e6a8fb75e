/*
 * Paints the headings over a list's columns and turns a left press into a heading click on the
 * list. The bar keeps no column data: each paint asks the list for positions, widths, texts and
 * sort direction, so a change there shows only after the bar is repainted.
 */
#include "ui/controls/list/ListHeadingBar.h"

#include "ui/controls/list/ListboxBase.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

ListHeadingBar::ListHeadingBar(ListboxBase& list)
    : QWidget(&list)
    , m_list(list)
{
}

void ListHeadingBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const int h = height();
    painter.fillRect(rect(), QColor(0xF2F2F2));
    painter.fillRect(0, h - 1, width(), 1, QColor(0xC8C8C8));
    for (int column = 0; column < m_list.ColumnCount(); ++column) {
        const int left = m_list.ColumnLeft(column);
        const int w = m_list.ColumnWidthActual(column);
        if (w <= 0 || left >= width() || left + w <= 0)
            continue;
        painter.fillRect(left + w - 1, 3, 1, h - 6, QColor(0xD0D0D0));
        const bool sorted = column == m_list.SortedColumn();
        // The same triangle geometry as the list-header row's: 8 wide, 6 high, 9 pixels in from the right edge.
        const int textRight = sorted ? w - 20 : w - 6;
        painter.setPen(QColor(0x202020));
        // In a column 100 wide the text gets 88 pixels, or 74 when sorted, which keeps it clear of
        // the triangle at 83 to 91. The lower bound of 0 covers columns narrower than the margins.
        painter.drawText(QRect(left + 6, 0, std::max(0, textRight - 6), h - 1), Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(m_list.Heading(column), Qt::ElideRight, std::max(0, textRight - 6)));
        if (sorted) {
            const int mid = h / 2;
            // Only direction 1 points up; other values draw the downward triangle.
            const bool up = m_list.ColumnSortDirection(column) == 1;
            QPolygon triangle;
            if (up)
                triangle << QPoint(left + w - 17, mid + 3) << QPoint(left + w - 9, mid + 3)
                         << QPoint(left + w - 13, mid - 3);
            else
                triangle << QPoint(left + w - 17, mid - 3) << QPoint(left + w - 9, mid - 3)
                         << QPoint(left + w - 13, mid + 3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x606060));
            painter.drawPolygon(triangle);
        }
    }
}

void ListHeadingBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The y passed is 0 because only the horizontal position picks a heading.
    const int column = m_list.BaseColumnFromXY(event->position().toPoint().x(), 0);
    if (column >= 0)
        m_list.headingClicked(column);
}
