#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// One cell of the base list: its text, its tag and the framework's per-cell settings.
struct ListCell
{
    QString text;
    QVariant tag;
    int alignmentOffset = 0;
    qint8 cellType = 0; // 0 default, 1 normal, 2 check box, 3 text field, 4 text area
    qint8 alignment = 0; // 0 default (the column's), 1 left, 2 centre, 3 right, 4 decimal
    bool check = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One row: column 0 inline (most lists have one column), further columns made on first use.
struct ListRow
{
    ListCell cell0;
    std::unique_ptr<std::vector<ListCell>> more;
    QVariant tag;
    int depth = 0;
    bool selected = false;
    bool expanded = false;
    bool folder = false;

    ListCell& Cell(int column);
    const ListCell* FindCell(int column) const;
};

// The rows in a gap buffer: appends and runs of removals walking one way (the usual "remove the selected rows
// from the last to the first") cost the distance the gap moves, not a shift of every row behind each one.
class ListRows
{
public:
    int Count() const { return int(m_rows.size() - gapLength()); }

    ListRow& operator[](int index) { return m_rows[physical(index)]; }
    const ListRow& operator[](int index) const { return m_rows[physical(index)]; }

    // A default row at index (0 .. Count()).
    ListRow& Insert(int index);
    void Remove(int index);
    void Clear();

private:
    size_t gapLength() const { return m_gapEnd - m_gapStart; }
    size_t physical(int index) const
    {
        return size_t(index) < m_gapStart ? size_t(index) : size_t(index) + gapLength();
    }
    void moveGapTo(size_t index);

    std::vector<ListRow> m_rows; // gap slots hold default rows
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};
