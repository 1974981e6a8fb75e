#pragma once

#include "ui/controls/list/ListboxStore.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QSize>
#include <QString>

// A list box's view of its store: a scroll area that shows the rows at one height, scrolls by whole rows (the top row
// may be any row up to ListCount) and by pixels across the columns, finds the row and column under a point, and
// repaints the cells that change. Geometry is in viewport coordinates.
class ListboxView : public QAbstractScrollArea, public ListboxStore
{
public:
    explicit ListboxView(QWidget* parent = nullptr);

    // --- Settings --------------------------------------------------------------------------------------------
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void DefaultRowHeight(int height);
    int RowHeight() const;
    QString TextFont() const { return m_textFont; }
    void TextFont(const QString& font);
    double TextSize() const { return m_textSize; }
    virtual void TextSize(double size);
    // The control's window is the active window and the control is enabled.
    bool Active() const;

    // --- Scrolling and geometry ------------------------------------------------------------------------------
    int ScrollPosition() const { return m_scrollRow; }
    // Kept between 0 and ListCount; the scroll bar's range grows to include it.
    void ScrollPosition(int row);
    int ScrollPositionX() const { return m_scrollX; }
    void ScrollPositionX(int x);
    int Height() const;
    int Width() const;
    int RowFromXY(int x, int y) const;
    int BaseColumnFromXY(int x, int y) const;
    int ColumnLeft(int column) const;

    // --- Drawing ---------------------------------------------------------------------------------------------
    // row or column -1 stands for all.
    virtual void InvalidateCell(int row, int column);
    void Invalidate(bool erase = true);

protected:
    // The scale at which the rows' picture pairs are drawn: 2 above one device pixel to a point, else 1.
    int BackingScale() const;

    void cellChanged(int row, int column) override { InvalidateCell(row, column); }
    void scrollToRow(int row);
    void updateScrollRange();
    bool cellRect(int row, int column, QRect& rect) const;

    int m_scrollRow = 0;
    int m_scrollX = 0;
    QString m_textFont;
    double m_textSize = 0;

private:
    QSize viewportSize() const;

    int m_defaultRowHeight = -1;
};
