#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// The columns of the base list: each one's width as given ("100", "30%", "*", "2*") and as worked out, its limits,
// heading and sort settings. The list asks for the layout whenever its width or a width changes.
class ListColumns
{
public:
    struct Column
    {
        QString widthSpec;
        int widthActual = 0;
        int minWidth = -1;
        int maxWidth = -1;
        bool userResizable = true;
        int headerType = 0;
        int sortDirection = 0;
        int alignment = 0;
        QString heading;
    };

    int Count() const { return int(m_columns.size()); }
    void Resize(int count) { m_columns.resize(std::size_t(count)); }
    Column& operator[](std::size_t column) { return m_columns[column]; }
    const Column& operator[](std::size_t column) const { return m_columns[column]; }
    // The column, checked: one outside the list raises OutOfBoundsException.
    Column& At(int column);
    const Column& At(int column) const;
    auto begin() const { return m_columns.begin(); }
    auto end() const { return m_columns.end(); }

    // "100,80,300": the widths worked out.
    QString ActualWidths() const;
    // Each column's width as given, in order; columns past the list's get none ("*").
    void GiveWidths(const QString& widths);
    // Fixed pixels as given, percentages of `total`, shares of what is left; the limits bound only the widths worked
    // out, since fitting the columns to their contents may go past a column's maximum.
    void Layout(int total);

private:
    std::vector<Column> m_columns;
};
