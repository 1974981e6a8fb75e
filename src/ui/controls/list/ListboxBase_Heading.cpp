#include "ui/controls/list/ListboxBase.h"

#include "ui/controls/list/ListHeadingBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace {
// The width at the left of column 0 that a hierarchical list keeps for the disclosure triangles.
constexpr int kDisclosureWidth = 20;
} // namespace

void ListboxBase::HasHeading(bool value)
{
    if (value == m_hasHeading)
        return;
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
    m_headingBar->setGeometry(area.left(), area.top() - HeadingHeight(), area.width(), HeadingHeight());
    m_headingBar->show();
    m_headingBar->update();
}

void ListboxBase::headingClicked(int column)
{
    // A column whose header type is 1 takes no press.
    if (HeaderType(column) == 1)
        return;
    Column& c = m_columns[size_t(column)];
    if (column == m_sortedColumn)
        c.sortDirection = c.sortDirection == 1 ? -1 : 1;
    else if (c.sortDirection == 0)
        c.sortDirection = 1;
    m_headingIndex = column;
    m_sortedColumn = column;
    // An owner that answers True sorts the rows itself.
    if (!Event_HeaderPressed(column))
        Sort();
    updateHeading();
    viewport()->update();
}

bool ListboxBase::disclosureHit(int row, int column, QPoint at) const
{
    if (!m_hierarchical || column != 0 || row < 0 || row >= ListCount() || !m_rows[row].folder)
        return false;
    const int x = at.x() - ColumnLeft(0);
    return x >= 0 && x < kDisclosureWidth;
}

void ListboxBase::paintDisclosure(QPainter& painter, int row, int h) const
{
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
