#pragma once

#include "platform/FolderItem.h"

#include <QString>

// Where the destination chooser opens. Three presses of Return (Start Processing, the chooser, the name question)
// must not write over a person's photos, so it never opens where photos are kept unless the person chose that folder
// last time.
namespace DestinationChooser {

// The last destination chosen (a full path, empty for none) while it is a folder; else the program's own folder in
// the Pictures folder ("Tarnwick", made here when missing), which holds only outputs; else the home folder.
FolderItem StartFolder(const QString& lastDestination);

} // namespace DestinationChooser
