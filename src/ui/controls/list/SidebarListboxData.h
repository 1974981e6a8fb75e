#pragma once

#include "graphics/ListThumbnail.h"
#include "graphics/PictureVBK.h"
#include "platform/Color.h"

#include <QTypeInfo>
#include <QVariant>

#include <memory>

// The data of one row of a SidebarListbox, kept in the row's base tag.
class SidebarListboxData
{
public:
    SidebarListboxData(bool isHeader, PictureVBKRef picture, int rowType, const QVariant& tag, bool isEntireListHeader)
        : RowIsHeader(isHeader)
        , RowPicture(std::move(picture))
        , RowType(rowType)
        , RowTag(tag)
        , RowIsEntireListHeader(isEntireListHeader)
    {
    }

    bool RowIsHeader = false;
    PictureVBKRef RowPicture;
    // A row icon kept compactly, made into a picture only while the row is drawn; used while RowPicture is nil.
    ListThumbnailRef RowThumbnail;
    int RowType = 0; // 0 ordinary row, 1 folder row
    QVariant RowTag;
    bool RowShowCount = false;
    QVariant RowCountBoxValue;
    Color RowTextColor;
    bool UseAltRowTextColor = false;
    bool RowIsEntireListHeader = false;
    int RowLevel = 0;
};

// A row icon as a caller gives it: a picture pair, or a thumbnail kept compactly (nil for none).
struct SidebarRowIcon
{
    SidebarRowIcon(std::nullptr_t) { }
    SidebarRowIcon(PictureVBKRef pair)
        : picture(std::move(pair))
    {
    }
    SidebarRowIcon(ListThumbnailRef kept)
        : thumbnail(std::move(kept))
    {
    }
    PictureVBKRef picture;
    ListThumbnailRef thumbnail;
};

// The data of one cell of a SidebarListbox, kept in the cell's base tag.
class SidebarListboxCellData
{
public:
    SidebarListboxCellData(const QVariant& tag, bool hasCheckbox)
        : HasCheckbox(hasCheckbox)
        , Tag(tag)
    {
    }
    SidebarListboxCellData() = default;

    bool HasCheckbox = false;
    QVariant Tag;
};

using SidebarListboxDataRef = std::shared_ptr<SidebarListboxData>;
using SidebarListboxCellDataRef = std::shared_ptr<SidebarListboxCellData>;

// Two pointers that move as bytes: a Variant keeps them inline instead of in a block of their own.
Q_DECLARE_TYPEINFO(SidebarListboxDataRef, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SidebarListboxCellDataRef, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(SidebarListboxDataRef)
Q_DECLARE_METATYPE(SidebarListboxCellDataRef)
