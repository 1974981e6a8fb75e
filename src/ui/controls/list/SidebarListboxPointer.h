#pragma once

#include <QString>

// The source list's hold on the pointer and the keys: focus and hover, the press and where it went, a column being
// resized from the rows, and the typed search's last key.
class SidebarListboxPointer
{
public:
    bool HasFocus = false;
    bool MouseWithinBounds = false;
    int LastClickedRow = 0;
    int LastClickedColumn = 0;

protected:
    int MouseDownX = 0;
    int MouseDownY = 0;
    bool CurrentlyPressingHeader = false;
    int LastCellClickRow = 0;
    int LastCellClickColumn = 0;
    bool CurrentlyResizingColumn = false;
    int ColumnDownNum = 0;
    int ColumnDownLocalStart = 0;
    int ColumnDownDistToEnd = 0;
    QString LastKeyPressed;
    double LastKeyPressedAt = 0;
};
