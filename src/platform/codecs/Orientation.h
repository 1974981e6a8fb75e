#pragma once

#include "platform/Picture.h"

#include <QByteArray>

// The EXIF and TIFF orientation (1 upright, 2 mirrored, 3 turned half round, 4 flipped, 5 to 8 the quarter turns with
// and without a mirror), applied at import so that every picture the program holds is upright.
namespace Orientation {

// The Orientation entry of IFD0 in an EXIF APP1 payload ("Exif\0\0" and a TIFF structure); 0 when there is none or
// the block is damaged.
int FromExif(const QByteArray& exif);
// The same payload with that entry set to 1 (upright); unchanged when it has none.
QByteArray ExifMadeUpright(const QByteArray& exif);
// Whether the orientation swaps width and height (5 to 8).
bool SwapsSides(int orientation);
// Turns and mirrors the picture and its mask into the upright form the orientation describes; values outside 2..8
// leave it as it is. Throws OutOfMemoryException when the turned copy cannot be made.
void MakeUpright(Picture& picture, int orientation);

} // namespace Orientation
