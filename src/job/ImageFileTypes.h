#pragma once

#include "platform/FileType.h"

#include <QStringList>

// The kinds of file the program reads, by extension: what a panel offers when the user picks images.
namespace ImageFileTypes {

// Without their dots: the program's own JPEG, PNG, TIFF and GIF readers, camera raw files, and the formats read
// through ImageMagick that a desktop's image viewer opens.
QStringList ReadableExtensions();
// "Image Files" with every readable extension.
FileType Images();

} // namespace ImageFileTypes
