/*
 * Lets an owner hook into the list by assigning functions to the members of one struct. An empty
 * std::function throws when called, so a raiser has to test the member first, as Event_Open does
 * with On.Open.
 */
#pragma once

#include "graphics/PictureVBK.h"

#include <QString>

#include <functional>

class DragItem;
class Graphics;
class QMenu;

// The events the source list raises to its owner, one function each. An event the owner leaves unset answers False
// (nil for GetCustomRowIcon).
struct SidebarListboxEvents
{
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> Change;
    std::function<void()> DoubleClick;
    std::function<void()> Open;
    std::function<bool(Graphics& g, int row, int column, int x, int y)> CellTextPaint;
    std::function<bool(Graphics& g, int row, int column)> CellBackgroundPaint;
    // Asked when a row has neither a picture nor a thumbnail pair. A picture given to a row
    // without a thumbnail is kept, so the owner is not asked again; after nil it is.
    std::function<PictureVBKRef(int row)> GetCustomRowIcon;
    std::function<bool(int newPosition, int parentRow)> DragReorderRows;
    std::function<bool(int x, int y, int xInColumn, int row, int column)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseDrag;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<void(int row)> CollapseRow;
    std::function<bool(DragItem& drag, int row)> DragRow;
    std::function<bool(int row1, int row2, int column, int& result)> CompareRows;
    // On True, width stands for the whole cell in AdjustColumnWidths: indent, icon and text are
    // not added to it.
    std::function<bool(int row, int column, int& width)> GetCustomCellWidth;
    std::function<void(int x, int y)> MouseMove;
    std::function<bool(QMenu& base, int x, int y)> ConstructContextualMenu;
    std::function<bool(int column)> HeaderPressed;
    std::function<void()> AcquireCustomScrollbar; // declared for owners; the list never raises it
    std::function<void(int row)> ExpandRow;
    std::function<void(const QString& key)> KeyUp;
    std::function<void(int row, int column)> CellAction;
    std::function<void()> UpdateScrollbar;
    std::function<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;
};
