#pragma once

#include "platform/FolderItem.h"
#include "platform/Picture.h"

namespace FolderItemExtension {

// The icon of a file or folder as a square picture of size x size pixels, transparent around the drawing (the mask
// carries it). The desktop theme's icon for the item's type is used, scaled to the size; where the theme has none, a
// page or a folder is drawn. Every method (-1, 1 to 4, any other) and both flag values give this same picture.
//
// Nil for a missing item, a size below 1 or beyond the pixel budget, and off the GUI thread (icons are drawn with the
// GUI's facilities, main thread only). Throws NilObjectException for a nil item.
PictureRef IconVBK(const FolderItem& file, int size, bool flag, int method);

// The description of the item's type ("JPEG image", "folder"), by its content when it can be read, else by its name;
// empty when the type has none. Any thread.
QString KindMBS(const FolderItem& file);

} // namespace FolderItemExtension
