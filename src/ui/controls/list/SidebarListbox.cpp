/*
 * Holds the setters of the list's look and readies the list when it opens. Each setter stores its
 * value and repaints all cells; opening gives the rows their data objects and the cells their font
 * before the owner's Open runs.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "platform/Convert.h"

SidebarListbox::SidebarListbox(QWidget* parent)
    : SidebarListboxRowData(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void SidebarListbox::BackgroundStyle(int style)
{
    m_backgroundStyle = style;
    InvalidateCell(-1, -1);
}

void SidebarListbox::HasRightBorder(bool value)
{
    m_hasRightBorder = value;
    InvalidateCell(-1, -1);
}

void SidebarListbox::ShowGridLines(bool value)
{
    m_showGridLines = value;
    InvalidateCell(-1, -1);
}

void SidebarListbox::CellTextSize(int size)
{
    m_cellTextSize = size;
    InvalidateCell(-1, -1);
}

void SidebarListbox::CellTextFont(const QString& font)
{
    m_cellTextFont = font;
    InvalidateCell(-1, -1);
}

void SidebarListbox::Event_Open()
{
    m_dragHighlightRow = -1;
    // Rows already present start over as ordinary rows, whatever their tags held.
    for (int row = 0; row < ListCount(); ++row)
        PrivateRowData(row, std::make_shared<SidebarListboxData>(false, nullptr, 0, QVariant(), false));
    if (HasHeading())
        for (int column = 0; column < ColumnCount(); ++column)
            ColumnMinWidthActual(column, 20);
    // An empty font takes the base size along with it, replacing a CellTextSize set alone.
    if (m_cellTextFont.isEmpty()) {
        m_cellTextFont = TextFont();
        m_cellTextSize = Convert::DoubleToInt32(TextSize());
    }
    UpdateScrollbar();
    if (On.Open)
        On.Open();
}
