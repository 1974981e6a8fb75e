#pragma once

#include "platform/FolderItem.h"

// Where a finished output of a batch run goes. A name that was free when the run chose it, or that New Name chose,
// may be taken by the time the output is moved (another program, or another instance of this one writing the same
// names into the folder): the output then takes the next free New Name, counting on from the number it had, as New
// Name would have done had the name been taken before. Nothing is ever written over but a file the person chose to
// replace. On the thread that moves the output.
namespace OutputPlacement {

// Moves the finished `temporary` to `destination`, over the file there with `replace`, and records it as this
// program's output, made from the source of the thread's OutputRecord::MadeFrom (OutputRecord::PlaceOutput).
struct Placed
{
    FolderItem item; // where the output went; nil when the move failed
    QString reason; // the system's reason of a failed move
};
Placed Place(FolderItem& temporary, const FolderItem& destination, bool replace);

} // namespace OutputPlacement
