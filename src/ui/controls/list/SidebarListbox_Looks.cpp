/*
 * Paints the cell backgrounds of the list in its several styles, along with the clickable column
 * header. Each PaintBackground method lays down a fill and then adds grid lines, a selection or a
 * drag highlight on top, so the order of drawing calls decides what shows. The striped and dark
 * styles hand list-header rows to paintColumnHeader, which picks its colours from a table by
 * sorted and pressed state. Drawing goes partly through the Graphics context, whose ForeColor is
 * changed and not put back, and partly through CellPainter(), which may be null.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"
#include "ui/controls/list/ListAppearance.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
using ExtensionGraphics::PaintGradientNewVBK;
using ExtensionGraphics::PaintGradientVBK;

// The colours of a list-header cell in one state.
struct HeaderLook
{
    // The first pair colours the upper half of the cell and the second pair the lower half; the
    // edge colours follow the same split.
    Color upper1, upper2, lower1, lower2;
    Color edgeUpper1, edgeUpper2, edgeLower1, edgeLower2;
    bool leftEdge; // sorted columns have both edges
    Color bottom, triangle;
};

// Indexed [sorted][pressed].
const HeaderLook kStripedHeader[2][2] = {
    { { Color(0xFFFFFF), Color(0xF1F1F1), Color(0xE7E7E7), Color(0xF6F6F6), Color(0xC1C1C1), Color(0xC1C1C1),
          Color(0xAFAFAF), Color(0xAFAFAF), false, Color(0xA6A6A6), Color() },
        { Color(0xD9D9D9), Color(0xCDCDCD), Color(0xC4C4C4), Color(0xD1D1D1), Color(0xD9D9D9), Color(0xCDCDCD),
            Color(0xC4C4C4), Color(0xD1D1D1), false, Color(0x8E8E8E), Color() } },
    { { Color(0x7CA2E2), Color(0x3E7BDA), Color(0x3071DC), Color(0x71AAE1), Color(0x415DB8), Color(0x415DB8),
          Color(0x415DB8), Color(0x415DB8), true, Color(0x1D4592), Color(0x285AAC) },
        { Color(0x536C96), Color(0x274E8C), Color(0x1F4A8F), Color(0x4A7094), Color(0x25366B), Color(0x25366B),
            Color(0x25366B), Color(0x25366B), true, Color(0x0E2145), Color(0x16325E) } },
};

// Same index order as kStripedHeader. Unsorted entries leave the triangle colour at its default
// because paintColumnHeader returns before using it for them.
const HeaderLook kDarkHeader[2][2] = {
    { { Color(0x3A3A3A), Color(0x2A2A2A), Color(0x232323), Color(0x252525), Color(0x484848), Color(0x393939),
          Color(0x313131), Color(0x333333), false, Color(0x202020), Color() },
        { Color(0x272727), Color(0x1D1D1D), Color(0x181818), Color(0x1A1A1A), Color(0x272727), Color(0x1D1D1D),
            Color(0x181818), Color(0x1A1A1A), false, Color(0x171717), Color() } },
    { { Color(0x608ED0), Color(0x3875C9), Color(0x2568C5), Color(0x4A7FD0), Color(0x719BD5), Color(0x4C84D1),
          Color(0x3978CB), Color(0x5C8ED4), true, Color(0x1D529D), Color(0x184585) },
        { Color(0x3E5C84), Color(0x264C80), Color(0x19437E), Color(0x305383), Color(0x496488), Color(0x325685),
            Color(0x264E82), Color(0x3C5C86), true, Color(0x143564), Color(0x0F274A) } },
};

// ForeColor stays at the fill colour afterwards, so whoever draws next on this context must set
// its own.
void fillCell(Graphics& g, Color colour)
{
    g.state.ForeColor = colour;
    g.FillRect(0, 0, g.Width(), g.Height());
}

// The grid of a plain row: light lines along its top and its right edge, dark ones along its bottom and just inside
// the right edge.
void drawRowGrid(Graphics& g, int rowHeight, int columnWidth, Color light, Color dark)
{
    // The vertical lines come last and so cover the horizontal ones where they cross. For a column
    // of 100 and a row of 20, the light line is at x 99, the dark one at x 98 and the bottom line
    // at y 19.
    g.state.ForeColor = light;
    g.DrawLine(0, 0, g.Width(), 0);
    g.state.ForeColor = dark;
    g.DrawLine(0, rowHeight - 1, g.Width(), rowHeight - 1);
    g.state.ForeColor = light;
    g.DrawLine(columnWidth - 1, 0, columnWidth - 1, rowHeight - 1);
    g.state.ForeColor = dark;
    g.DrawLine(columnWidth - 2, 0, columnWidth - 2, rowHeight - 1);
}
} // namespace

// The cell looks pressed only while the press flag is set, the left button is still down and the
// given point lies in this very cell. The callers choose the point: the dark style passes the live
// pointer, the striped style the place of the mouse-down.
bool SidebarListbox::listHeaderPressed(int row, int column, QPoint at) const
{
    return CurrentlyPressingHeader && (QGuiApplication::mouseButtons() & Qt::LeftButton)
        && ColumnFromXY(at.x(), at.y(), false) == column && RowFromXY(at.x(), at.y()) == row;
}

// Two half-height bands, edge columns of the same bands, a bottom line and, in the sorted column, a triangle.
void SidebarListbox::paintColumnHeader(Graphics& g, int column, bool pressed, bool dark)
{
    const bool sorted = SortedColumn() == column;
    const HeaderLook& look = (dark ? kDarkHeader : kStripedHeader)[sorted][pressed];
    const int h = RowHeight();
    // With a height of 20 the upper band runs from 0 to 9 and the lower band starts at 10.
    const int upperLast = h / 2 - 1;
    const int lowerLast = Convert::DoubleToInt32(h / 2.0);
    auto bands = [&](int x, int width, Color u1, Color u2, Color l1, Color l2) {
        PaintGradientVBK(g, 0, upperLast, 0, u1, u2, x, width, false);
        PaintGradientVBK(g, 0, lowerLast, h / 2, l1, l2, x, width, false);
    };
    bands(-1, -1, look.upper1, look.upper2, look.lower1, look.lower2);
    const int W = g.Width();
    // The column just left of the sorted one leaves out its right edge, because the sorted column
    // draws a left edge of its own at that border.
    if (SortedColumn() != column + 1)
        bands(W - 1, 1, look.edgeUpper1, look.edgeUpper2, look.edgeLower1, look.edgeLower2);
    if (sorted)
        bands(0, 1, look.edgeUpper1, look.edgeUpper2, look.edgeLower1, look.edgeLower2);
    g.state.ForeColor = look.bottom;
    g.DrawLine(0, h - 1, W - 1, h - 1);
    if (!sorted)
        return;
    // With a height of 20 these are 13 and 7. For a width of 100 and direction 1 the base runs
    // from x 83 to 91 at y 13 and the tip is at (87, 7); the other direction swaps the two
    // heights.
    const int below = Convert::DoubleToInt32(h / 2.0 + 3);
    const int above = Convert::DoubleToInt32(h / 2.0 - 3);
    const bool up = ColumnSortDirection(column) == 1;
    const QPolygon triangle(
        { QPoint(W - 17, up ? below : above), QPoint(W - 9, up ? below : above), QPoint(W - 13, up ? above : below) });
    g.state.ForeColor = look.triangle;
    if (QPainter* painter = CellPainter()) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(look.triangle.ToQColor());
        painter->drawPolygon(triangle);
        painter->restore();
    }
}

void SidebarListbox::PaintBackground_Default(Graphics& g, int row, int column)
{
    Q_UNUSED(column);
    // Nothing is painted for headers or rows out of range here, so whatever the context already
    // holds stays.
    if (!RowInBounds(row) || VisualRowIsEntireListHeaderVBK(row) || RowIsHeader(row))
        return;
    // The strong highlight needs both an active window state and the focus; with either missing
    // the row keeps a muted one, so the selection remains visible.
    if (Selected(row))
        fillCell(
            g, Active() && HasFocus ? ListAppearance::DarkHighlightColor() : ListAppearance::InactiveHighlightColor());
    else
        fillCell(g, Color(0xFFFFFF));
}

void SidebarListbox::PaintBackground_Dark(Graphics& g, int row, int column)
{
    // Tested before the selection, so a selected row in the header's place is still drawn as the
    // header.
    if (RowInBounds(row) && VisualRowIsEntireListHeaderVBK(row)) {
        const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
        paintColumnHeader(g, column, listHeaderPressed(row, column, mouse), true);
        return;
    }
    const int h = RowHeight();
    const int cw = ColumnWidthActual(column);
    if (RowInBounds(row) && Selected(row)) {
        PaintGradient(g, Color(0x7E7E7E), Color(0x979797), Color(0x666666));
        // Over the selection gradient the two column lines are gradients as well, in the places
        // where drawRowGrid has its dark and light lines.
        if (m_showGridLines) {
            PaintGradientVBK(g, 0, h - 1, 0, Color(0x747474), Color(0x424242), cw - 2, 1, false);
            PaintGradientVBK(g, 0, h - 1, 0, Color(0xC8C8C8), Color(0x848484), cw - 1, 1, false);
        }
        return;
    }
    // Rows past the end of the list also get here, so the stripes go on below the last row.
    // Comparing with 0 rather than 1 makes a negative odd row count as odd too.
    const bool odd = row % 2 != 0;
    fillCell(g, odd ? Color(0x383838) : Color(0x262626));
    if (!m_showGridLines)
        return;
    drawRowGrid(g, h, cw, odd ? Color(0x545454) : Color(0x454545), odd ? Color(0x282828) : Color(0x171717));
}

void SidebarListbox::PaintBackground_Dudivari(Graphics& g, int row, int column, bool roundedSelection)
{
    Q_UNUSED(column);
    const int W = g.Width();
    const int H = g.Height();
    const int h = RowHeight();
    const int th = g.TextHeight();
    fillCell(g, Color(0x202630));
    const bool inBounds = RowInBounds(row);
    // Row 0 has no row above it to be divided from, so it gets no separator.
    if (m_showGridLines && inBounds && row != 0) {
        g.state.ForeColor = Color(0x0E1014);
        g.DrawLine(0, 0, W, 0);
        g.state.ForeColor = Color(0x2E3540);
        g.DrawLine(0, 1, W, 1);
    }
    // The row under a drag is drawn like a selected one, though its selection state is untouched.
    if (!inBounds || RowIsHeader(row) || !(Selected(row) || row == m_dragHighlightRow))
        return;
    if (!roundedSelection) {
        const bool active = Active();
        g.state.ForeColor = active ? Color(0x6290D9) : Color(0x9A9A9A);
        g.DrawLine(0, 0, W - 1, 0);
        g.state.ForeColor = active ? Color(0x142B50) : Color(0x2E2E2E);
        g.DrawLine(0, H - 1, W - 1, H - 1);
        // One pixel is left free above and below for the lines just drawn. Starting at -1 with a
        // width of W + 2 takes the gradient past both sides of the cell.
        PaintGradientNewVBK(g, false, -1, 1, W + 2, h - 2, active ? Color(0x3167C2) : Color(0x737373),
            active ? Color(0x1C4284) : Color(0x4B4B4B), 0);
        return;
    }
    // The capsule is drawn at twice its size and shown at half: a smooth outline at both scales. A cell too
    // narrow or a font without height gives no capsule.
    const int pw = 2 * (W - 4);
    // Twice the shown height of 2 * th. With W 104 and a text height of 14 the image is 200 by 56
    // and appears as 100 by 28; its corner radius of 28 is half the image height, so the ends are
    // full half circles.
    const int ph = 4 * th;
    QPainter* painter = CellPainter();
    if (pw <= 0 || ph <= 0 || !painter)
        return;
    QImage capsule(pw, ph, QImage::Format_ARGB32_Premultiplied);
    capsule.fill(Qt::transparent);
    {
        // The gradient is drawn on a square-cornered image of its own and then copied through the
        // rounded clip, which leaves the corners of the capsule transparent.
        QImage ground(pw, ph, QImage::Format_RGB32);
        Graphics pg(ground);
        PaintGradientNewVBK(pg, false, 0, 0, pw, ph, Color(0x3167C2), Color(0x1C4284), 0);
        // This painter lives only inside the block, so it has finished with the capsule image
        // before that image is drawn below.
        QPainter p(&capsule);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, pw, ph), 2.0 * th, 2.0 * th);
        p.setClipPath(shape);
        p.drawImage(0, 0, ground);
        // Clipping is off for the outline so that the clip does not cut into its smoothed edge.
        // The rectangle is inset by 1 because half of the pen's width of 2 falls outside the path.
        p.setClipping(false);
        p.setPen(QPen(QColor(255, 255, 255, 255 - 0xBC), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1, 1, pw - 2, ph - 2), 2.0 * th - 1, 2.0 * th - 1);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Centred in the row: a height of 30 and a text height of 14 give (30 - 28) / 2 = 1.
    painter->drawImage(QRect(0, Convert::DoubleToInt32((h - 2.0 * th) / 2), pw / 2, ph / 2), capsule);
    painter->restore();
}

void SidebarListbox::PaintGradient(Graphics& g, Color lineColor, Color topColor, Color bottomColor)
{
    const int H = g.Height();
    const int W = g.Width();
    for (int i = 0; i <= H; ++i) {
        // A context without height draws the top colour.
        const double down = H ? double(i) / H : 0.0;
        const double up = H ? double(H - i) / H : 1.0;
        g.state.ForeColor = Color::RGB(Convert::DoubleToInt32(down * bottomColor.Red() + up * topColor.Red()),
            Convert::DoubleToInt32(down * bottomColor.Green() + up * topColor.Green()),
            Convert::DoubleToInt32(down * bottomColor.Blue() + up * topColor.Blue()));
        g.DrawLine(-1, i, W + 1, i);
    }
    g.state.ForeColor = lineColor;
    g.DrawLine(-1, 0, W + 1, 0);
}

void SidebarListbox::PaintBackground_Striped(Graphics& g, int row, int column, bool allRowsAsHeaders)
{
    const bool inBounds = RowInBounds(row);
    if (inBounds && VisualRowIsEntireListHeaderVBK(row)) {
        // The point of the mouse-down is tested, not the live pointer, so the header stays pressed
        // while the button is held and the pointer moves off.
        paintColumnHeader(g, column, listHeaderPressed(row, column, QPoint(MouseDownX, MouseDownY)), false);
        return;
    }
    const bool header = inBounds && (allRowsAsHeaders || RowIsHeader(row));
    const bool selected = inBounds && Selected(row);
    const bool odd = row % 2 != 0;
    // The header look comes before the selected one, so a selected header row keeps its header
    // gradient.
    if (header) {
        if (Active())
            PaintGradient(g, Color(0x68788C), Color(0x8192A5), Color(0x435A73));
        else
            PaintGradient(g, Color(0x7E7E7E), Color(0x979797), Color(0x666666));
    } else if (selected) {
        fillCell(
            g, Active() && HasFocus ? ListAppearance::DarkHighlightColor() : ListAppearance::InactiveHighlightColor());
    } else {
        fillCell(g, odd ? OddRowColor : EvenRowColor);
    }
    // This asks RowIsHeader again instead of using header: with allRowsAsHeaders an ordinary,
    // unselected row has the header gradient and still gets grid lines.
    if (!m_showGridLines || selected || (inBounds && RowIsHeader(row)))
        return;
    drawRowGrid(g, RowHeight(), ColumnWidthActual(column), odd ? Color(0xFEFEFE) : Color(0xF5F7FB),
        odd ? Color(0xE8E9E8) : Color(0xE2E5E9));
}

void SidebarListbox::PaintBackground_SourcesList(Graphics& g, int row, int column)
{
    Q_UNUSED(column);
    const bool active = Active();
    fillCell(g, active ? Color(0xCCD3DD) : Color(0xE8E8E8));
    if (!RowInBounds(row) || RowIsHeader(row))
        return;
    const int W = g.Width();
    const int h = RowHeight();
    // The drag highlight replaces the selection gradient, which is why this branch returns before
    // it.
    if (row == m_dragHighlightRow) {
        QPainter* painter = CellPainter();
        if (!painter)
            return;
        // Corner arcs of 8 by 8: radius 4.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x4D, 0x73, 0xD4));
        painter->drawRoundedRect(QRectF(1, 0, W - 2, h), 4, 4);
        // A lighter shape inset by 2 turns the blue one into a frame. With W 100 the outer shape
        // spans x 1 to 99 and the inner 3 to 97. A selected row stays solid blue, which tells the
        // two cases apart.
        if (!Selected(row)) {
            painter->setBrush(QColor(0xCF, 0xDF, 0xF3));
            painter->drawRoundedRect(QRectF(3, 2, W - 6, h - 4), 4, 4);
        }
        painter->restore();
        return;
    }
    if (Selected(row)) {
        if (active)
            PaintGradient(g, Color(0xA1B1C9), Color(0xB0BFD7), Color(0x8096B6));
        else
            PaintGradient(g, Color(0xA8A8A8), Color(0xC1C1C1), Color(0x9C9C9C));
    }
}
