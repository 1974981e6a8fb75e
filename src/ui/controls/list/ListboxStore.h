#pragma once

#include "ui/controls/list/ListColumns.h"
#include "ui/controls/list/ListRows.h"

#include <QString>
#include <QVariant>

// What a list box holds: its rows with their cells and its columns, and the properties of each, read and set by
// index. Every row or cell index is checked: one outside the list raises OutOfBoundsException. A change that shows
// is told to the list through cellChanged and columnChanged.
class ListboxStore
{
public:
    // A list has at least one column.
    ListboxStore() { m_columns.Resize(1); }
    virtual ~ListboxStore() = default;

    int ListCount() const { return m_rows.Count(); }
    int ColumnCount() const { return m_columns.Count(); }

    // --- Cells -----------------------------------------------------------------------------------------------
    QString Cell(int row, int column) const;
    void Cell(int row, int column, const QString& text);
    virtual QVariant CellTag(int row, int column) const;
    virtual void CellTag(int row, int column, const QVariant& tag);
    bool CellCheck(int row, int column) const;
    virtual void CellCheck(int row, int column, bool value);
    int CellAlignmentOffset(int row, int column) const;
    void CellAlignmentOffset(int row, int column, int offset);
    int CellType(int row, int column) const;
    void CellType(int row, int column, int type);
    int CellAlignment(int row, int column) const;
    void CellAlignment(int row, int column, int alignment);
    bool CellBold(int row, int column) const;
    void CellBold(int row, int column, bool value);
    bool CellItalic(int row, int column) const;
    void CellItalic(int row, int column, bool value);
    bool CellUnderline(int row, int column) const;
    void CellUnderline(int row, int column, bool value);

    // --- Rows ------------------------------------------------------------------------------------------------
    virtual QVariant RowTag(int row) const;
    virtual void RowTag(int row, const QVariant& tag);
    bool RowIsFolder(int row) const;
    int RowDepth(int row) const;

    // --- Columns ---------------------------------------------------------------------------------------------
    int ColumnWidthActual(int column) const;
    void ColumnWidthActual(int column, int width);
    int ColumnMinWidthActual(int column) const;
    void ColumnMinWidthActual(int column, int width);
    int ColumnMaxWidthActual(int column) const;
    void ColumnMaxWidthActual(int column, int width);
    bool ColumnUserResizable(int column) const;
    void ColumnUserResizable(int column, bool value);
    int HeaderType(int column) const;
    void HeaderType(int column, int type);
    int ColumnSortDirection(int column) const;
    void ColumnSortDirection(int column, int direction);
    int ColumnAlignment(int column) const;
    void ColumnAlignment(int column, int alignment);
    QString Heading(int column) const;
    void Heading(int column, const QString& text);

protected:
    using Column = ListColumns::Column;

    // A cell's text or look changed.
    virtual void cellChanged(int row, int column) = 0;
    // A column's setting changed; `rowsToo` when the rows show it, not only the heading.
    virtual void columnChanged(bool rowsToo) = 0;

    void checkRow(int row) const;
    void checkCell(int row, int column) const;
    const ListCell* findCell(int row, int column) const;
    ListCell& cell(int row, int column);

    ListRows m_rows;
    ListColumns m_columns;
};
