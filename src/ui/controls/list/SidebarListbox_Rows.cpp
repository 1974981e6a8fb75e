/*
 * Keeps the list's rows, row data, columns, sort column and scrollbar in step. The add and insert
 * methods let the base list create the row first and then hang the private data on it through
 * attachRowData, since there is no row to hold the data before that. Row type 0 marks plain rows
 * and 1 marks folders. They then call UpdateScrollbar, which also pulls the scroll position back
 * into range and moves the header that covers the whole list.
 */
#include "ui/controls/list/SidebarListbox.h"

#include "platform/Convert.h"
#include "platform/Exceptions.h"

void SidebarListbox::attachRowData(int row, bool isHeader, PictureVBKRef picture, int rowType, const QVariant& tag,
    bool isEntireListHeader, int column0Offset)
{
    // Replaces the row's private data with a new object, so anything set on the old one, such as a
    // thumbnail, has to be set again afterwards.
    PrivateRowData(
        row, std::make_shared<SidebarListboxData>(isHeader, std::move(picture), rowType, tag, isEntireListHeader));
    CellAlignmentOffset(row, 0, column0Offset);
}

void SidebarListbox::AddRowSmartVBK(
    const QString& text, bool isHeader, const QVariant& tag, SidebarRowIcon picture, int column0Offset)
{
    ListboxBase::AddRow(QStringList { text });
    attachRowData(LastIndex(), isHeader, std::move(picture.picture), 0, tag, false, column0Offset);
    // The thumbnail is not among attachRowData's arguments, so it is written to the data object
    // that call has just attached. In the other order it would be lost with the old object.
    PrivateRowData(LastIndex()).RowThumbnail = std::move(picture.thumbnail);
    UpdateScrollbar();
    InvalidateCell(LastIndex(), -1);
}

void SidebarListbox::AddFolderSmartVBK(
    const QString& text, bool isHeader, const QVariant& tag, PictureVBKRef picture, int column0Offset)
{
    ListboxBase::AddFolder(text);
    attachRowData(LastIndex(), isHeader, std::move(picture), 1, tag, false, column0Offset);
    UpdateScrollbar();
    InvalidateCell(LastIndex(), -1);
}

void SidebarListbox::InsertRowSmartVBK(int row, const QString& text, bool isHeader, const QVariant& tag,
    PictureVBKRef picture, int column0Offset, bool isEntireListHeader)
{
    ListboxBase::InsertRow(row, text, 0);
    attachRowData(row, isHeader, std::move(picture), 0, tag, isEntireListHeader, column0Offset);
    UpdateScrollbar();
    InvalidateCell(LastIndex(), -1);
}

void SidebarListbox::InsertFolder(
    int row, const QString& text, bool isHeader, const QVariant& tag, PictureVBKRef picture, int column0Offset)
{
    ListboxBase::InsertFolder(row, text, 0);
    attachRowData(row, isHeader, std::move(picture), 1, tag, false, column0Offset);
    UpdateScrollbar();
}

void SidebarListbox::AddRow(const QStringList& texts)
{
    // No texts, no row: the data of the last existing row is left alone.
    if (texts.isEmpty())
        return;
    ListboxBase::AddRow(QStringList { texts.first() });
    const int row = LastIndex();
    // Starts at 1 because the first text went in with the row itself.
    for (int i = 1; i < texts.size(); ++i)
        Cell(row, i, texts[i]);
    attachRowData(row, false, nullptr, 0, QVariant(), false, 0);
    UpdateScrollbar();
    InvalidateCell(LastIndex(), -1);
}

void SidebarListbox::AddFolder(const QString& text)
{
    ListboxBase::AddFolder(text);
    attachRowData(LastIndex(), false, nullptr, 1, QVariant(), false, 0);
    UpdateScrollbar();
    InvalidateCell(LastIndex(), -1);
}

void SidebarListbox::InsertRow(int row, const QString& text, int column0Offset)
{
    ListboxBase::InsertRow(row, text, 0);
    attachRowData(row, false, nullptr, 0, QVariant(), false, column0Offset);
    UpdateScrollbar();
    InvalidateCell(LastIndex(), -1);
}

void SidebarListbox::AddRowWithColumnsVBK(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    AddRow(QStringList { texts.first() });
    const int row = LastIndex();
    // Columns 1 to 64 are filled, so with 70 texts the first 65 are used and the last five are
    // dropped.
    for (int column = 1; column < texts.size() && column <= 64; ++column)
        Cell(row, column, texts[column]);
}

void SidebarListbox::AddRowWithCellTagsVBK(const QString& text, const QVariantList& tags)
{
    AddRowWithRowTagAndCellTagsVBK(text, QVariant(), tags);
}

void SidebarListbox::AddRowWithRowTagAndCellTagsVBK(
    const QString& text, const QVariant& rowTag, const QVariantList& cellTags)
{
    AddRow(QStringList { text });
    // A null row tag is not written at all, which is how AddRowWithCellTagsVBK leaves it out.
    if (!rowTag.isNull())
        RowTag(LastIndex(), rowTag);
    // Tag i belongs to column i, starting at column 0.
    for (int i = 0; i < cellTags.size(); ++i)
        CellTag(LastIndex(), i, cellTags[i]);
}

void SidebarListbox::RemoveRow(int row)
{
    // Collapses the row while its index still names it; after the removal the same index would
    // mean the row below. The bounds test comes first so that Expanded is not asked about a row
    // that does not exist.
    if (RowInBounds(row) && Expanded(row))
        Expanded(row, false);
    ListboxBase::RemoveRow(row);
    // With 10 rows left and a position of 12 the list scrolls to 10; a smaller position stays.
    ScrollPosition(std::min(ScrollPosition(), ListCount()));
    UpdateScrollbar();
}

void SidebarListbox::DeleteAllRows()
{
    // Scrolls to the top while the rows still exist, so the position never lies beyond the emptied
    // list.
    ScrollPosition(0);
    ListboxBase::DeleteAllRows();
    UpdateScrollbar();
}

void SidebarListbox::CellCheck(int row, int column, bool value)
{
    ListboxBase::CellCheck(row, column, value);
    if (On.CellAction)
        On.CellAction(row, column);
}

void SidebarListbox::SetHighlightRow(int row)
{
    // The row highlighted before has to lose its mark too, so the redraw is not limited to the new
    // row.
    m_dragHighlightRow = row;
    InvalidateCell(-1, -1);
}

void SidebarListbox::ColumnCount(int count)
{
    if (count <= 0)
        throw OutOfBoundsException(QStringLiteral("A list has at least one column."));
    // Going from 5 columns to 3 leaves 2 as the last index, so a heading or sort column of 3 or 4
    // resets both to -1 before the columns go. Growing the list keeps them.
    if (count < ColumnCount() && (HeadingIndex() > count - 1 || SortedColumn() > count - 1)) {
        HeadingIndex(-1);
        SortedColumn(-1);
    }
    ListboxBase::ColumnCount(count);
}

void SidebarListbox::SortedColumn(int column)
{
    if (column == ListboxBase::SortedColumn())
        return;
    // A column past the end means no sorting: 7 in a list of 3 columns calls this method again
    // with -1, which passes this test and is stored.
    if (column > ColumnCount() - 1) {
        SortedColumn(-1);
        return;
    }
    ListboxBase::HeadingIndex(column);
    ListboxBase::SortedColumn(column);
}

void SidebarListbox::HeadingIndex(int column)
{
    // Heading and sort column move together, here without the range check that SortedColumn makes.
    ListboxBase::HeadingIndex(column);
    ListboxBase::SortedColumn(column);
}

void SidebarListbox::PressHeader(int column)
{
    if (column == SortedColumn())
        return;
    // Both are set before the base handles the press, so it already finds the new column in place.
    ListboxBase::HeadingIndex(column);
    ListboxBase::SortedColumn(column);
    ListboxBase::PressHeader(column);
}

void SidebarListbox::TextSize(double size)
{
    ListboxBase::TextSize(size);
    CellTextSize(Convert::DoubleToInt32(size));
}

void SidebarListbox::UpdateScrollbar()
{
    if (On.UpdateScrollbar)
        On.UpdateScrollbar();
    if (ListCount() < ScrollPosition())
        ScrollPosition(ListCount());
    // The header row is drawn at the scroll position, so scrolling from 3 to 5 repaints row 3,
    // where it was, and row 5, where it goes. Remembering 5 makes the next call at the same
    // position skip this. The count test guards the look at row 0.
    if (ListCount() > 0 && ActualRowIsEntireListHeaderVBK(0) && LastCustomHeaderRowDrawnAs != ScrollPosition()) {
        InvalidateCell(LastCustomHeaderRowDrawnAs, -1);
        LastCustomHeaderRowDrawnAs = ScrollPosition();
        InvalidateCell(LastCustomHeaderRowDrawnAs, -1);
    }
}
