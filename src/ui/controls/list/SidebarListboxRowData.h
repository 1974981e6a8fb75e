#pragma once

#include "graphics/ThumbnailCache.h"
#include "ui/controls/list/ListboxBase.h"
#include "ui/controls/list/SidebarListboxData.h"

// The source list's data object per row and per touched cell, kept in the base list's tags, and the properties read
// and set through them. The tags a caller gives are kept in the data objects, so RowTag and CellTag still answer
// what was put in.
class SidebarListboxRowData : public ListboxBase
{
public:
    using ListboxBase::ListboxBase;

    bool RowInBounds(int row) const;
    bool ColumnInBounds(int column) const;
    bool CellInBounds(int row, int column) const;
    int RowTypeForIndex(int row);
    QVariant RowTag(int row) const override;
    void RowTag(int row, const QVariant& tag) override;
    QVariant CellTag(int row, int column) const override;
    void CellTag(int row, int column, const QVariant& tag) override;
    bool CellHasCheckboxVBK(int row, int column);
    void CellHasCheckBoxVBK(int row, int column, bool value);
    bool RowIsHeader(int row);
    void RowIsHeader(int row, bool value);
    bool RowShowCount(int row);
    void RowShowCount(int row, bool value);
    QVariant RowCountBoxValue(int row);
    void RowCountBoxValue(int row, const QVariant& value);
    bool UseAltRowTextColor(int row);
    void UseAltRowTextColor(int row, bool value);
    Color RowTextColor(int row);
    void RowTextColor(int row, Color value);
    int RowLevelVBK(int row);
    void RowLevelVBK(int row, int level);
    bool ActualRowIsEntireListHeaderVBK(int row);
    void ActualRowIsEntireListHeaderVBK(int row, bool value);
    bool VisualRowIsEntireListHeaderVBK(int row);
    // A row with a kept thumbnail (RowThumbnail) and no picture of its own answers the thumbnail's pair, made for as
    // long as it is drawn. With askOwner, a row without either takes the owner's (customRowIcon) and keeps it.
    // A thumbnail that cannot be read now is tried again at the row's next drawing; the owner's picture stands in
    // for it meanwhile, unkept.
    PictureVBKRef RowPictureRetina(int row, bool askOwner);
    void RowPictureRetina(int row, PictureVBKRef picture);
    // The row's icon becomes this kept thumbnail (its file was read again and had changed).
    void RowThumbnail(int row, ListThumbnailRef thumbnail);

protected:
    // The row's data object, made (an ordinary row's) when the row has none.
    SidebarListboxData& PrivateRowData(int row);
    void PrivateRowData(int row, SidebarListboxDataRef data);
    SidebarListboxCellData& PrivateCellData(int row, int column);
    // The owner's picture for a row, nil when it gives none.
    virtual PictureVBKRef customRowIcon(int row) = 0;

private:
    // The pairs of the kept thumbnails of the rows drawn last.
    ThumbnailCache m_thumbnails;
};
