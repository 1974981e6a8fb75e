#include "ui/controls/list/SidebarListbox.h"

#include "platform/Convert.h"

SidebarListbox::SidebarListbox(QWidget* parent)
    : ListboxBase(parent)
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
    for (int row = 0; row < ListCount(); ++row)
        PrivateRowData(row, std::make_shared<SidebarListboxData>(false, nullptr, 0, QVariant(), false));
    if (HasHeading())
        for (int column = 0; column < ColumnCount(); ++column)
            ColumnMinWidthActual(column, 20);
    if (m_cellTextFont.isEmpty()) {
        m_cellTextFont = TextFont();
        m_cellTextSize = Convert::DoubleToInt32(TextSize());
    }
    UpdateScrollbar();
    if (On.Open)
        On.Open();
}

SidebarListboxData& SidebarListbox::PrivateRowData(int row)
{
    const QVariant tag = ListboxBase::RowTag(row);
    if (auto data = tag.value<SidebarListboxDataRef>())
        return *data;
    auto data = std::make_shared<SidebarListboxData>(false, nullptr, 0, QVariant(), false);
    ListboxBase::RowTag(row, QVariant::fromValue(data));
    return *data;
}

void SidebarListbox::PrivateRowData(int row, SidebarListboxDataRef data)
{
    ListboxBase::RowTag(row, QVariant::fromValue(std::move(data)));
}

SidebarListboxCellData& SidebarListbox::PrivateCellData(int row, int column)
{
    const QVariant tag = ListboxBase::CellTag(row, column);
    if (auto data = tag.value<SidebarListboxCellDataRef>())
        return *data;
    auto data = std::make_shared<SidebarListboxCellData>();
    ListboxBase::CellTag(row, column, QVariant::fromValue(data));
    return *data;
}
