/*
 * Paints a cell from background to text. Event_CellBackgroundPaint runs the background method of
 * the current style, adds checkbox, icon and count badge, calls On.CellBackgroundPaint and finally
 * has PaintCellText draw in a clipped part of the cell. The badge reports the room it takes
 * through rightPad, which narrows that part. PaintCellText first calls SetProperListTextStyle,
 * which resets the font, the colours and the shared shadow fields for each cell, so nothing
 * carries over from the cell before.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "foundation/GlobalMethods.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"
#include "platform/NumberText.h"
#include "ui/controls/list/ListAppearance.h"

#include <QPainter>

namespace {
// The division is done on a double, so a difference of 7 arrives as 3.5 and Convert::DoubleToInt32
// settles the rounding, not integer division.
int half(double value)
{
    return Convert::DoubleToInt32(value / 2);
}
} // namespace

// Includes the row under a drag, so its badge gets the selected colours without the row being
// selected.
bool SidebarListbox::rowSelectedLook(int row)
{
    return RowInBounds(row) && !RowIsHeader(row) && (Selected(row) || row == m_dragHighlightRow);
}

bool SidebarListbox::Event_CellBackgroundPaint(Graphics& g, int row, int column)
{
    // The cell at the top left of the view stands for a whole repaint, so the scrollbar is not
    // updated again for the other cells.
    if (column == 0 && row == ScrollPosition())
        UpdateScrollbar();
    // Styles 1 and 6 share one painter, as do 4 and 5; only the flag differs, for gradients on
    // every row and for the rounded selection.
    switch (m_backgroundStyle) {
    case 1:
        PaintBackground_Striped(g, row, column, false);
        break;
    case 2:
        PaintBackground_SourcesList(g, row, column);
        break;
    case 3:
        PaintBackground_Dark(g, row, column);
        break;
    case 4:
        PaintBackground_Dudivari(g, row, column, false);
        break;
    case 5:
        PaintBackground_Dudivari(g, row, column, true);
        break;
    case 6:
        PaintBackground_Striped(g, row, column, true);
        break;
    default:
        PaintBackground_Default(g, row, column);
        break;
    }
    const int lastColumn = ColumnCount() - 1;
    if (m_hasRightBorder && column == lastColumn) {
        g.state.ForeColor = Color(0xC3C3C3);
        g.DrawLine(g.Width() - 1, 0, g.Width() - 1, g.Height() - 1);
    }
    // The next free position from the left. Checkbox and icon each move it on by their width and a
    // gap of 4, so they must be drawn in this order and before the badge, which needs to know what
    // is left.
    int x = AbsoluteCellIndentVBK(row, column);
    int rightPad = 4;
    if (CellInBounds(row, column) && !VisualRowIsEntireListHeaderVBK(row)) {
        const int scale = BackingScale();
        if (CellHasCheckboxVBK(row, column)) {
            const PictureVBKRef box = GetCheckboxImage(CellCheck(row, column));
            if (const int w = ListAppearance::PairWidth(box.get())) {
                ExtensionGraphics::DrawPictureVBK(
                    g, box.get(), x, half(RowHeight() - ListAppearance::PairHeight(box.get())), scale);
                x += w + 4;
            }
        }
        const PictureVBKRef icon = RowPictureRetina(row, true);
        // Without a column of its own the row picture goes into the first one.
        const int iconColumn = CustomRowPictureColumn == -1 ? 0 : CustomRowPictureColumn;
        if (icon && column == iconColumn) {
            ExtensionGraphics::DrawPictureVBK(
                g, icon.get(), x, half(RowHeight() - ListAppearance::PairHeight(icon.get())), scale);
            x += ListAppearance::PairWidth(icon.get()) + 4;
        }
        if (RowShowCount(row) && column == lastColumn)
            paintCountBadge(g, row, x, rightPad);
    }
    // Called after the built-in background and before the text, so a handler can paint over the
    // one and still stay beneath the other.
    if (On.CellBackgroundPaint)
        On.CellBackgroundPaint(g, row, column);
    if (RowInBounds(row) && ColumnInBounds(column)) {
        const int tx = AbsoluteCellTextIndentVBK(row, column);
        QPainter* painter = CellPainter();
        // Whatever the badge needs is taken off here: a cell of 200 with the text at 24 and the
        // plain padding of 4 leaves 172.
        const int clipWidth = g.Width() - tx - rightPad;
        if (painter && clipWidth > 0) {
            painter->save();
            painter->translate(tx, 0);
            painter->setClipRect(0, 0, clipWidth, g.Height(), Qt::IntersectClip);
            // The text is drawn in coordinates of its own, with 0 at its left edge. Saving and
            // restoring the painter keeps the shift and the clip from reaching later cells.
            Graphics clip(*painter, clipWidth, g.Height());
            clip.state = g.state;
            PaintCellText(clip, row, column, RowIsHeader(row) && Selected(row));
            painter->restore();
        }
    }
    return true;
}

void SidebarListbox::paintCountBadge(Graphics& g, int row, int x, int& rightPad)
{
    const QVariant value = RowCountBoxValue(row);
    const QString text
        = NumberText::IsNumeric(value) ? NumberText::Str(NumberText::Val(NumberText::CStr(value))) : value.toString();
    g.state.TextFont = QStringLiteral("SmallSystem");
    g.state.TextSize = float(GlobalMethods::Win32FixFontSize(g.state.TextFont, 0));
    g.state.Bold = true;
    g.state.Underline = false;
    const int tw = Convert::DoubleToInt32(g.StringWidth(text));
    const int boxW = tw + 14;
    const int boxH = g.TextHeight() + 2;
    const int need = boxW + 4;
    // Without room the badge is left out and rightPad keeps its value, so the text has the full
    // width.
    if (g.Width() - x - need <= 0)
        return;
    const bool dark = m_backgroundStyle == 4 || m_backgroundStyle == 5;
    const bool selectedLook = rowSelectedLook(row);
    const Color fill = dark ? (selectedLook ? Color(0xFFFFFF) : Color(0x444F5C))
                            : (selectedLook ? Color(0xFFFFFF) : Color(0x8898BC));
    const Color ink = dark ? (selectedLook ? Color(0x444F5C) : Color(0xFFFFFF))
                           : (selectedLook ? Color(0x4289D6) : Color(0xFFFFFF));
    if (QPainter* painter = CellPainter()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill.ToQColor());
        painter->drawRoundedRect(
            QRectF(g.Width() - need - 4, half(RowHeight() - boxH), boxW, boxH), boxH / 2.0, boxH / 2.0);
        painter->restore();
    }
    // Set again after the background because the text is drawn through g, while the box used the
    // painter's own brush.
    g.state.ForeColor = ink;
    g.DrawString(text, g.Width() - need - 4 + 7, (RowHeight() - g.TextHeight()) / 2 + g.TextAscent());
    // For a text 20 wide the box is 34 and need is 38. In a cell of 200 the box starts at 158, its
    // text at 165, and a padding of 42 ends the cell text at 158, just where the box begins.
    rightPad = 4 + need;
}

bool SidebarListbox::Event_CellTextPaint(Graphics& g, int row, int column, int x, int y)
{
    Q_UNUSED(g);
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(x);
    Q_UNUSED(y);
    return true;
}

void SidebarListbox::PaintCellText(Graphics& g, int row, int column, bool headerSelected)
{
    // The header stands in for whichever row is at its place in the view, but its text is that of
    // row 0.
    if (VisualRowIsEntireListHeaderVBK(row))
        row = 0;
    if (!RowInBounds(row))
        return;
    const QString text = Cell(row, column);
    int align = ColumnAlignment(column);
    // A cell alignment of 0 means none of its own, and the column's applies.
    if (const int cellAlign = CellAlignment(row, column))
        align = cellAlign;
    if (m_backgroundStyle == 5 && Selected(row))
        align = 2;
    // Must come before measuring, since widths and heights depend on the font, and before the
    // handler, which gets the context with the style set.
    SetProperListTextStyle(g, row, column);
    const int W = g.Width();
    const double tw = g.StringWidth(text);
    int x = 0;
    int width = W;
    // With W 100 and a text of 30, alignment 3 starts at 66 with 34 left, and alignment 2 at 35
    // with 65 left. A text wider than the cell gets a negative x, and the clip cuts off its
    // beginning.
    if (align == 3) {
        x = Convert::DoubleToInt32(W - tw - 4);
        width = W - x;
    } else if (align == 2) {
        x = Convert::DoubleToInt32((W - tw) / 2);
        width = W - x;
    } else if (align == 4) {
        // Alignment 4 draws no text, yet the handler below is still called and can draw something
        // itself.
        width = 0;
    }
    // y is the baseline. The huge wrap width keeps a long text from being measured as several
    // lines; an empty text has the ascent as its height instead.
    const int y = text.isEmpty()
        ? Convert::DoubleToInt32((RowHeight() - g.TextAscent()) / 2.0 + g.TextAscent())
        : Convert::DoubleToInt32((RowHeight() - g.StringHeight(text, 1000000)) / 2.0 + g.TextAscent());
    // A handler that returns true has drawn the text itself. It is not asked for a selected header
    // row.
    if (!headerSelected && On.CellTextPaint && On.CellTextPaint(g, row, column, x, y))
        return;
    if (width <= 0)
        return;
    if (TextShadowEnabled) {
        const Color kept = g.state.ForeColor;
        g.state.ForeColor = TextShadowColor;
        // The shadow goes one pixel lower and is drawn first, so the text lies over it.
        g.DrawString(text, x, y + 1, width, true);
        g.state.ForeColor = kept;
    }
    g.DrawString(text, x, y, width, true);
}

void SidebarListbox::SetProperListTextStyle(Graphics& g, int row, int column)
{
    TextShadowEnabled = false;
    g.state.TextFont = m_cellTextFont;
    g.state.TextSize = float(m_cellTextSize);
    g.state.Bold = g.state.Italic = g.state.Underline = false;
    g.state.ForeColor = Color(0x000000);
    const bool inBounds = RowInBounds(row);
    const bool header = inBounds && RowIsHeader(row);
    const bool selected = inBounds && Selected(row);
    const bool active = Active();
    const bool focused = active && HasFocus;
    auto shadow = [this](Color colour) {
        TextShadowEnabled = true;
        TextShadowColor = colour;
    };
    switch (m_backgroundStyle) {
    case 4:
    case 5:
        g.state.TextFont = QStringLiteral("Helvetica Neue");
        // A size of 0 gets a fixed value here, and which one depends on the configured font, not
        // on the one just set.
        if (m_cellTextSize == 0)
            g.state.TextSize = m_cellTextFont == QLatin1String("SmallSystem") ? 11 : 13;
        g.state.ForeColor = Color(0xD6E6FF);
        if (selected)
            shadow(Color(0x1C1F24));
        break;
    case 3:
        if (header && VisualRowIsEntireListHeaderVBK(row))
            g.state.TextSize = 12;
        g.state.Bold = header;
        g.state.ForeColor = Color(0xFFFFFF);
        break;
    case 1:
        if (inBounds && VisualRowIsEntireListHeaderVBK(row)) {
            g.state.TextSize = 12;
            // The sorted column has white bold text for its blue header, the others dark text for
            // their light one.
            g.state.Bold = column == SortedColumn();
            g.state.ForeColor = column == SortedColumn() ? Color(0xFFFFFF) : Color(0x333333);
        } else if (header) {
            g.state.Bold = true;
            g.state.ForeColor = Color(0xFFFFFF);
        } else if (selected && focused) {
            // White only where the background uses the strong highlight, with the same test of
            // active state and focus; on the muted highlight the text stays black.
            g.state.ForeColor = Color(0xFFFFFF);
        }
        break;
    case 2:
        if (header) {
            g.state.TextFont = QStringLiteral("SmallSystem");
            g.state.TextSize = 11;
            g.state.Bold = true;
            g.state.ForeColor = active ? Color(0x728291) : Color(0x606060);
            if (active)
                shadow(Color(0xEBEFF2));
        } else if (selected) {
            g.state.Bold = true;
            g.state.ForeColor = Color(0xFFFFFF);
            shadow(active ? Color(0x556D91) : Color(0x646464));
        }
        break;
    default:
        if (selected && focused)
            g.state.ForeColor = Color(0xFFFFFF);
        break;
    }
    // A row's own colour replaces that of the style, but not on selected rows, where the colour
    // has to suit the highlight.
    if (inBounds && UseAltRowTextColor(row) && !selected)
        g.state.ForeColor = RowTextColor(row);
    if (inBounds && ColumnInBounds(column)) {
        // Cells can add bold, italic or underline but not take them away: a header that is bold by
        // style stays bold whatever CellBold says.
        g.state.Bold = g.state.Bold || CellBold(row, column);
        g.state.Italic = g.state.Italic || CellItalic(row, column);
        g.state.Underline = g.state.Underline || CellUnderline(row, column);
    }
}
