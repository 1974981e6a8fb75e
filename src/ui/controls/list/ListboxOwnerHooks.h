#pragma once

#include <functional>

class DragItem;

// The events a list box raises to its owner where the subclass does not take them: the drags over it and an edited
// cell. An empty hook means nobody listens.
class ListboxOwnerHooks
{
public:
    std::function<bool(DragItem& item)> DropObject;
    std::function<bool(DragItem& item)> DragEnter;
    std::function<void(DragItem& item)> DragOver;
    std::function<void()> DragExit;
    std::function<void(int row, int column)> CellTextChange;
};
