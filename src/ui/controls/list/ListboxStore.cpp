/*
 * Reads and writes the properties of rows, cells and columns by index. Cell access passes through
 * findCell for reading or cell for writing, and both check the index first. Setters that affect
 * the display store the value and then call cellChanged or columnChanged, which a derived class
 * implements to repaint. Tags are stored without such a call.
 */
#include "ui/controls/list/ListboxStore.h"

#include "platform/Exceptions.h"

// --- Rows and cells ----------------------------------------------------------------------------------------------

void ListboxStore::checkRow(int row) const
{
    // A row equal to ListCount() is refused too, so an empty list has no valid row.
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list of %2 rows.").arg(row).arg(ListCount()));
}

void ListboxStore::checkCell(int row, int column) const
{
    // The row is checked first, so when both indexes are bad the exception names the row.
    checkRow(row);
    // Cells past the last column keep their texts and tags, as the framework's do (up to its 64 columns and more).
    if (column < 0)
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list.").arg(column));
}

// The result may be null for a cell that holds nothing, even though its index is valid; callers
// must test it and supply a default.
const ListCell* ListboxStore::findCell(int row, int column) const
{
    checkCell(row, column);
    return m_rows[row].FindCell(column);
}

// The writing counterpart of findCell: it gives a reference that setters can assign to without a
// null test. Reading goes through findCell instead, which also works on a const list.
ListCell& ListboxStore::cell(int row, int column)
{
    checkCell(row, column);
    return m_rows[row].Cell(column);
}

QString ListboxStore::Cell(int row, int column) const
{
    const ListCell* c = findCell(row, column);
    return c ? c->text : QString();
}

void ListboxStore::Cell(int row, int column, const QString& text)
{
    cell(row, column).text = text;
    // Called after the text is stored, so a repaint or an override that reads the cell back sees
    // the new text.
    cellChanged(row, column);
}

QVariant ListboxStore::RowTag(int row) const
{
    checkRow(row);
    return m_rows[row].tag;
}

// No change notice follows, so a subclass that draws something from the tag must ask for the
// repaint itself.
void ListboxStore::RowTag(int row, const QVariant& tag)
{
    checkRow(row);
    m_rows[row].tag = tag;
}

QVariant ListboxStore::CellTag(int row, int column) const
{
    const ListCell* c = findCell(row, column);
    return c ? c->tag : QVariant();
}

void ListboxStore::CellTag(int row, int column, const QVariant& tag)
{
    cell(row, column).tag = tag;
}

// A cell's setting: reading a cell nothing was set in answers the default; setting one repaints it.
#define STORE_CELL_FIELD(Name, Type, field)                                                                            \
    Type ListboxStore::Name(int row, int column) const                                                                 \
    {                                                                                                                  \
        const ListCell* c = findCell(row, column);                                                                     \
        return c ? Type(c->field) : Type();                                                                            \
    }                                                                                                                  \
    void ListboxStore::Name(int row, int column, Type value)                                                           \
    {                                                                                                                  \
        cell(row, column).field = decltype(ListCell::field)(value);                                                    \
        cellChanged(row, column);                                                                                      \
    }

// Each line defines a getter and a setter. The casts convert between the property's type and the
// field's own, which may differ. For a cell that holds nothing, CellBold answers false and
// CellAlignment answers 0.
STORE_CELL_FIELD(CellCheck, bool, check)
STORE_CELL_FIELD(CellAlignmentOffset, int, alignmentOffset)
STORE_CELL_FIELD(CellType, int, cellType)
STORE_CELL_FIELD(CellAlignment, int, alignment)
STORE_CELL_FIELD(CellBold, bool, bold)
STORE_CELL_FIELD(CellItalic, bool, italic)
STORE_CELL_FIELD(CellUnderline, bool, underline)
#undef STORE_CELL_FIELD

bool ListboxStore::RowIsFolder(int row) const
{
    checkRow(row);
    return m_rows[row].folder;
}

int ListboxStore::RowDepth(int row) const
{
    // Depth is what ties rows to a folder: the rows after it with a greater depth move with it in
    // a drag. With depths 0, 1, 2, 0 the first row's block is 3 rows.
    checkRow(row);
    return m_rows[row].depth;
}

// --- Columns -----------------------------------------------------------------------------------------------------

#define STORE_COLUMN_FIELD(Name, Type, field)                                                                          \
    Type ListboxStore::Name(int column) const                                                                          \
    {                                                                                                                  \
        return m_columns.At(column).field;                                                                             \
    }                                                                                                                  \
    void ListboxStore::Name(int column, Type value)                                                                    \
    {                                                                                                                  \
        m_columns.At(column).field = value;                                                                            \
        columnChanged(true);                                                                                           \
    }

// These setters store the value as given and pass true, so the rows are repainted along with the
// heading. Setting a direction does not sort, and setting a minimum or maximum leaves widthActual
// as it is. The column index goes straight to At, without checkCell.
STORE_COLUMN_FIELD(ColumnMinWidthActual, int, minWidth)
STORE_COLUMN_FIELD(ColumnMaxWidthActual, int, maxWidth)
STORE_COLUMN_FIELD(ColumnUserResizable, bool, userResizable)
STORE_COLUMN_FIELD(HeaderType, int, headerType)
STORE_COLUMN_FIELD(ColumnSortDirection, int, sortDirection)
STORE_COLUMN_FIELD(ColumnAlignment, int, alignment)
#undef STORE_COLUMN_FIELD

int ListboxStore::ColumnWidthActual(int column) const
{
    return m_columns.At(column).widthActual;
}

void ListboxStore::ColumnWidthActual(int column, int width)
{
    Column& c = m_columns.At(column);
    c.widthActual = width;
    // The textual width is kept in step with the number: setting 120 stores 120 and the text
    // "120". The width is not held to the column's minimum or maximum here.
    c.widthSpec = QString::number(width);
    columnChanged(true);
}

QString ListboxStore::Heading(int column) const
{
    return m_columns.At(column).heading;
}

void ListboxStore::Heading(int column, const QString& text)
{
    m_columns.At(column).heading = text;
    // The rows do not show the heading text, so false spares them a repaint.
    columnChanged(false);
}
