#pragma once

#include "platform/codecs/WriteResult.h"

#include <cstdio>

class Picture;

namespace Codecs::QuickTimeImage {

// Writes the colour of the picture (a mask is ignored) as a QuickTime Image file to a stream on a regular file. The
// format leaves the layout open; our choices:
// - two atoms, in this order: 'idsc' (the 86-byte image description) and 'idat' (the compressed image);
// - the image is PNG ('png ') at the lossless quality 1024, otherwise JPEG ('jpeg') at quality × 100 ÷ 1024;
// - the description: version 0, revision 0, vendor 0, temporal quality 0, spatial quality 1024 for PNG and
//   the given one for JPEG, 72 dpi both ways, frame count 1, the codec's name, depth 24, colour table id -1.
// Sides are stored as 16-bit values, which every picture's sides fit (the pixel budget caps them at 65,535).
// The image goes straight to the stream; the atoms' headers, which hold its size, are filled in last, so the stream
// must be seekable. The reason when the encoder, a write or a seek failed.
WriteResult Write(const Picture& picture, int compressionQuality, FILE* stream);

} // namespace Codecs::QuickTimeImage
