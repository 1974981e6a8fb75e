#pragma once

#include "platform/codecs/WriteResult.h"

#include <cstdio>

class Picture;

namespace Codecs {

// Encodes a picture with ImageMagick in one of its formats ("PSD", "PICT", "BMP3", "SGI", "TGA", "JP2") into a
// stream that the caller owns, opened on a regular file (some encoders seek back to fill in sizes). The mask goes
// along as alpha when keepMask is set. Quality is ImageMagick's 0 to 100 (100 is lossless for JPEG 2000). The
// encoder's reason when it failed; the stream's owner knows whether a write of the file failed under it.
WriteResult WriteWithMagick(const Picture& picture, const char* format, bool keepMask, int quality, FILE* stream);

} // namespace Codecs
