#pragma once

#include "graphics/Graphics.h"
#include "ui/controls/list/DragItem.h"

class QMenu;

// The framework's events of a list as hooks that a subclass overrides; each does nothing and answers False (the
// framework then does its own handling). The list itself draws a cell's text and scrolls for the wheel.
class ListboxEvents
{
public:
    virtual ~ListboxEvents() = default;

protected:
    virtual void Event_Open() { }
    // The default fills the cell white.
    virtual bool Event_CellBackgroundPaint(Graphics& g, int, int)
    {
        g.state.ForeColor = Color(0xFFFFFF);
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    }
    virtual bool Event_CellTextPaint(Graphics& g, int row, int column, int x, int y) = 0;
    virtual bool Event_KeyDown(const QString&) { return false; }
    virtual void Event_KeyUp(const QString&) { }
    virtual void Event_Change() { }
    virtual bool Event_CellClick(int, int, int, int) { return false; }
    virtual bool Event_MouseDown(int, int) { return false; }
    virtual void Event_MouseDrag(int, int) { }
    virtual void Event_MouseUp(int, int) { }
    virtual void Event_MouseMove(int, int) { }
    virtual void Event_MouseEnter() { }
    virtual void Event_MouseExit() { }
    virtual void Event_GotFocus() { }
    virtual void Event_LostFocus() { }
    virtual void Event_DoubleClick() { }
    virtual void Event_ExpandRow(int) { }
    virtual void Event_CollapseRow(int) { }
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) = 0;
    virtual bool Event_DragRow(DragItem&, int) { return false; }
    // newPosition is the row the dragged row would have after the move, parentRow its folder (-1 for none);
    // True when the handler took the move, so the framework leaves the rows as they are.
    virtual bool Event_DragReorderRows(int newPosition, int parentRow)
    {
        (void)newPosition;
        (void)parentRow;
        return false;
    }
    virtual bool Event_CompareRows(int, int, int, int&) { return false; }
    virtual bool Event_ConstructContextualMenu(QMenu&, int, int) { return false; }
    virtual bool Event_HeaderPressed(int) { return false; }
    virtual void Event_CellAction(int, int) { }
};
