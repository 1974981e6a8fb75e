/*
 * Measures cells and columns and finds the column under a point. A cell's text starts after its
 * indent plus the room for its icon and check box; AdjustColumnWidths adds the text's width to
 * that, takes the widest cell of each column and hands the widths to the base list. Measuring is
 * not a pure read: it may create data objects and ask the owner for icons.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "ui/controls/list/ListAppearance.h"

#include <QImage>

#include <algorithm>
#include <cmath>

int SidebarListbox::AbsoluteCellIndentVBK(int row, int column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    if (VisualRowIsEntireListHeaderVBK(row))
        return 4;
    // The parts add up: in a hierarchical list of style 2, a level 2 row that is no header gets 20
    // + 24 + 12 = 56 in column 0, or 76 with cell type 2. A negative level counts as 0.
    int indent = (Hierarchical() && column == 0) ? 20 : 4;
    if (CellType(row, column) == 2)
        indent += 20;
    if (column == 0) {
        indent += 12 * std::max(0, RowLevelVBK(row));
        if (m_backgroundStyle == 2 && !RowIsHeader(row) && !SkipDefaultIndent)
            indent += 12;
    }
    return indent;
}

int SidebarListbox::AbsoluteCellExtrasWidthVBK(int row, int column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    const bool stickyHeader = VisualRowIsEntireListHeaderVBK(row);
    int width = 0;
    if (column == 0 && !stickyHeader) {
        const PictureVBKRef icon = RowPictureRetina(row, true);
        if (icon)
            width += ListAppearance::PairWidth(icon.get()) + 4;
    }
    if (CellHasCheckboxVBK(row, column) && !stickyHeader) {
        // The unchecked picture is measured whatever the cell's state, so ticking the box does not
        // move the text.
        const PictureVBKRef box = GetCheckboxImage(false);
        // A missing check-box picture reserves no room.
        if (const int w = ListAppearance::PairWidth(box.get()))
            width += w + 4;
    }
    return width;
}

int SidebarListbox::AbsoluteCellTextIndentVBK(int row, int column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    // Alignment 3 takes a flat margin, without indent, icon or check box.
    if (ColumnAlignment(column) == 3)
        return 4;
    return AbsoluteCellIndentVBK(row, column) + AbsoluteCellExtrasWidthVBK(row, column);
}

int SidebarListbox::VisibleRowCountVBK() const
{
    // Counts whole rows only: a height of 310 with rows of 24 gives 12.
    return int(std::floor(double(Height()) / RowHeight()));
}

int SidebarListbox::GetTotalColumnWidths() const
{
    int total = 0;
    for (int column = 0; column < ColumnCount(); ++column)
        total += ColumnWidthActual(column);
    return total;
}

void SidebarListbox::AdjustColumnWidths()
{
    // Nothing is drawn on this image; it only gives Graphics a surface to measure text with.
    QImage scratch(1, 1, QImage::Format_RGB32);
    Graphics g(scratch);
    g.state.TextFont = m_cellTextFont;
    g.state.TextSize = float(m_cellTextSize);
    QStringList widths;
    for (int column = 0; column < ColumnCount(); ++column) {
        double w = 0;
        for (int row = 0; row < ListCount(); ++row) {
            int width = 0;
            if (On.GetCustomCellWidth && On.GetCustomCellWidth(row, column, width)) {
                w = std::max(w, double(width));
                continue;
            }
            // Set for each cell before measuring, as bold text has its own width.
            g.state.Bold = CellBold(row, column);
            w = std::max(AbsoluteCellTextIndentVBK(row, column) + g.StringWidth(Cell(row, column)) + 4, w);
        }
        // With no rows the column keeps its width unless the heading needs more: 100 becomes 96
        // here and 100 again when the 4 is added below.
        if (ListCount() == 0)
            w = ColumnWidthActual(column) - 4;
        w = std::max(g.StringWidth(Heading(column)) + 12, w) + 4;
        // A limit of -1 means none. The minimum is applied after the maximum and so wins: with a
        // maximum of 50 and a minimum of 80 the width is 80.
        if (ColumnMaxWidthActual(column) != -1)
            w = std::min(w, double(ColumnMaxWidthActual(column)));
        if (ColumnMinWidthActual(column) != -1)
            w = std::max(w, double(ColumnMinWidthActual(column)));
        // Added after the limits, so this column may pass its maximum by 13.
        if (column == 0 && Hierarchical())
            w += 13;
        widths << QString::number(int(w));
    }
    ColumnWidths(widths.join(','));
}

QString SidebarListbox::GetActualColumnWidths(int minimumWidth) const
{
    QStringList widths;
    for (int column = 0; column < ColumnCount(); ++column)
        widths << QString::number(std::max(ColumnWidthActual(column), minimumWidth));
    return widths.join(',');
}

int SidebarListbox::ColumnFromXY(int x, int y, bool useBase) const
{
    if (useBase)
        return BaseColumnFromXY(x, y);
    // Columns start left of the viewport by the distance scrolled.
    int left = -ScrollPositionX();
    for (int column = 0; column < ColumnCount(); ++column) {
        const int w = ColumnWidthActual(column);
        // Both edges count, so a shared edge belongs to the left column: unscrolled, with widths
        // 50 and 60, x = 50 gives column 0 and x = 51 column 1.
        if (left <= x && x <= left + w)
            return column;
        left += w;
    }
    return -1;
}

PictureVBKRef SidebarListbox::GetCheckboxImage(bool checked) const
{
    const bool dark = m_backgroundStyle == 4 || m_backgroundStyle == 5;
    QString name;
    if (dark)
        name = checked ? QStringLiteral("imgDarkCheckboxCheckedNormal")
                       : QStringLiteral("imgDarkCheckboxUnCheckedNormal");
    else
        name = checked ? QStringLiteral("picFlatCheckboxOn") : QStringLiteral("picFlatCheckboxOff");
    // The pair's second picture is found under the same name with 2x at the end, so both must
    // exist as resources under matching names.
    return std::make_shared<PictureVBK>(
        ListAppearance::Resource(name), ListAppearance::Resource(name + QStringLiteral("2x")));
}
