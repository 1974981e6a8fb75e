#pragma once

#include "platform/Color.h"

// The switches a form sets on the source list as it builds it: the typed search, the row picture's column, the
// indent, how rows compare and the stripes' colours.
class SidebarListboxOptions
{
public:
    bool ColumnsResizableFromRows() const { return m_columnsResizableFromRows; }
    void ColumnsResizableFromRows(bool value) { m_columnsResizableFromRows = value; }

    bool SearchOnKeydown = false;
    int DefaultSearchColumn = 0;
    int CustomRowPictureColumn = 0;
    bool SkipDefaultIndent = false;
    bool CompareRowsCellTag = false;
    Color OddRowColor { 0xF9F9F9 };
    Color EvenRowColor { 0xEDF1F5 };

protected:
    bool m_columnsResizableFromRows = false;
};
