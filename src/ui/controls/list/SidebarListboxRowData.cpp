/*
 * Keeps the list's state per row and per cell in shared objects stored in the base list's tags,
 * and reads and sets the properties through them. PrivateRowData and PrivateCellData are the way
 * in: they fetch the object, or make and store one, so even a read can write a base tag. Setters
 * of drawn properties then invalidate the row or cell. A row's icon comes from its own picture,
 * its thumbnail or the owner, in that order.
 */
#include "ui/controls/list/SidebarListboxRowData.h"

SidebarListboxData& SidebarListboxRowData::PrivateRowData(int row)
{
    const QVariant tag = ListboxBase::RowTag(row);
    // A tag that is empty or holds another type converts to a null pointer, and a new object then
    // takes its place.
    if (auto data = tag.value<SidebarListboxDataRef>())
        return *data;
    auto data = std::make_shared<SidebarListboxData>(false, nullptr, 0, QVariant(), false);
    // The tag must share the object before the return: with the local pointer as sole owner, the
    // reference handed out would dangle. It stays good only while the tag holds this object, so
    // don't keep it across calls that replace the tag or remove the row.
    ListboxBase::RowTag(row, QVariant::fromValue(data));
    return *data;
}

void SidebarListboxRowData::PrivateRowData(int row, SidebarListboxDataRef data)
{
    // Swaps the whole object, the caller's tag included. After a null pointer, the next read makes
    // a default one.
    ListboxBase::RowTag(row, QVariant::fromValue(std::move(data)));
}

SidebarListboxCellData& SidebarListboxRowData::PrivateCellData(int row, int column)
{
    const QVariant tag = ListboxBase::CellTag(row, column);
    if (auto data = tag.value<SidebarListboxCellDataRef>())
        return *data;
    auto data = std::make_shared<SidebarListboxCellData>();
    ListboxBase::CellTag(row, column, QVariant::fromValue(data));
    return *data;
}

bool SidebarListboxRowData::RowInBounds(int row) const
{
    // In an empty list the upper limit is -1, so no row passes.
    return row >= 0 && row <= ListCount() - 1;
}

bool SidebarListboxRowData::ColumnInBounds(int column) const
{
    return column >= 0 && column <= ColumnCount() - 1;
}

bool SidebarListboxRowData::CellInBounds(int row, int column) const
{
    return RowInBounds(row) && ColumnInBounds(column);
}

int SidebarListboxRowData::RowTypeForIndex(int row)
{
    return PrivateRowData(row).RowType;
}

QVariant SidebarListboxRowData::RowTag(int row) const
{
    // The cast is needed because reading a row that has no data object yet creates one.
    return const_cast<SidebarListboxRowData*>(this)->PrivateRowData(row).RowTag;
}

void SidebarListboxRowData::RowTag(int row, const QVariant& tag)
{
    PrivateRowData(row).RowTag = tag;
}

QVariant SidebarListboxRowData::CellTag(int row, int column) const
{
    return const_cast<SidebarListboxRowData*>(this)->PrivateCellData(row, column).Tag;
}

void SidebarListboxRowData::CellTag(int row, int column, const QVariant& tag)
{
    PrivateCellData(row, column).Tag = tag;
}

bool SidebarListboxRowData::CellHasCheckboxVBK(int row, int column)
{
    return PrivateCellData(row, column).HasCheckbox;
}

void SidebarListboxRowData::CellHasCheckBoxVBK(int row, int column, bool value)
{
    PrivateCellData(row, column).HasCheckbox = value;
    InvalidateCell(row, column);
}

bool SidebarListboxRowData::RowIsHeader(int row)
{
    // The bounds test comes first, so a row out of range answers False without a data object being
    // asked for it.
    return RowInBounds(row) && PrivateRowData(row).RowIsHeader;
}

void SidebarListboxRowData::RowIsHeader(int row, bool value)
{
    PrivateRowData(row).RowIsHeader = value;
    InvalidateCell(row, -1);
}

bool SidebarListboxRowData::RowShowCount(int row)
{
    return PrivateRowData(row).RowShowCount;
}

void SidebarListboxRowData::RowShowCount(int row, bool value)
{
    PrivateRowData(row).RowShowCount = value;
    InvalidateCell(row, -1);
    Invalidate(true);
}

QVariant SidebarListboxRowData::RowCountBoxValue(int row)
{
    return PrivateRowData(row).RowCountBoxValue;
}

void SidebarListboxRowData::RowCountBoxValue(int row, const QVariant& value)
{
    SidebarListboxData& data = PrivateRowData(row);
    data.RowCountBoxValue = value;
    // A hidden count needs no repaint; the value is stored all the same, and RowShowCount repaints
    // when it is switched on.
    if (data.RowShowCount) {
        InvalidateCell(row, -1);
        Invalidate(true);
    }
}

bool SidebarListboxRowData::UseAltRowTextColor(int row)
{
    return PrivateRowData(row).UseAltRowTextColor;
}

void SidebarListboxRowData::UseAltRowTextColor(int row, bool value)
{
    PrivateRowData(row).UseAltRowTextColor = value;
    InvalidateCell(row, -1);
}

Color SidebarListboxRowData::RowTextColor(int row)
{
    return PrivateRowData(row).RowTextColor;
}

void SidebarListboxRowData::RowTextColor(int row, Color value)
{
    PrivateRowData(row).RowTextColor = value;
    InvalidateCell(row, -1);
}

int SidebarListboxRowData::RowLevelVBK(int row)
{
    return PrivateRowData(row).RowLevel;
}

void SidebarListboxRowData::RowLevelVBK(int row, int level)
{
    PrivateRowData(row).RowLevel = level;
    InvalidateCell(row, -1);
}

bool SidebarListboxRowData::ActualRowIsEntireListHeaderVBK(int row)
{
    // When row 0 heads the entire list, the top visible row stands in for it: scrolled to row 7,
    // row 7 answers as row 0 does, while row 8 answers by its own flag. The ListCount test keeps
    // an empty list from being asked for row 0.
    if (ListCount() > 0 && PrivateRowData(0).RowIsEntireListHeader && row == ScrollPosition())
        row = 0;
    return RowInBounds(row) && PrivateRowData(row).RowIsEntireListHeader;
}

void SidebarListboxRowData::ActualRowIsEntireListHeaderVBK(int row, bool value)
{
    PrivateRowData(row).RowIsEntireListHeader = value;
    InvalidateCell(row, -1);
}

// The cell measurements ask this, so the row at the top is laid out as the header: a fixed indent
// and no room for icon or check box.
bool SidebarListboxRowData::VisualRowIsEntireListHeaderVBK(int row)
{
    if (ListCount() > 0 && PrivateRowData(0).RowIsEntireListHeader && row == ScrollPosition())
        return true;
    return ActualRowIsEntireListHeaderVBK(row);
}

PictureVBKRef SidebarListboxRowData::RowPictureRetina(int row, bool askOwner)
{
    SidebarListboxData& data = PrivateRowData(row);
    // The row's own picture wins over its thumbnail. Without askOwner the search ends here and the
    // owner is never called.
    if (data.RowPicture || !askOwner)
        return data.RowPicture ? data.RowPicture : m_thumbnails.Get(data.RowThumbnail);
    if (PictureVBKRef pair = m_thumbnails.Get(data.RowThumbnail))
        return pair;
    // The owner's code runs here and may replace the row's data object, so the object is looked up
    // again afterwards instead of through data.
    PictureVBKRef answer = customRowIcon(row);
    // A thumbnail that could not be read now (a disk error) is read again when the row is drawn again: the owner's
    // picture stands in for this drawing only.
    if (!PrivateRowData(row).RowThumbnail)
        PrivateRowData(row).RowPicture = answer;
    return answer;
}

void SidebarListboxRowData::RowThumbnail(int row, ListThumbnailRef thumbnail)
{
    SidebarListboxData& data = PrivateRowData(row);
    data.RowThumbnail = std::move(thumbnail);
    // A picture left in place would hide the new thumbnail, since RowPictureRetina looks at it
    // first.
    data.RowPicture = nullptr;
    InvalidateCell(row, -1);
}

// Setting nil brings back the row's thumbnail or, without one, has the owner asked at the next
// call with askOwner.
void SidebarListboxRowData::RowPictureRetina(int row, PictureVBKRef picture)
{
    PrivateRowData(row).RowPicture = std::move(picture);
    InvalidateCell(row, 0);
}
