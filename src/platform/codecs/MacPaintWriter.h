#pragma once

#include "platform/codecs/WriteResult.h"

#include <cstdio>

class Picture;

namespace Codecs::MacPaint {

// A MacPaint document is one page of 576 x 720 one-bit pixels (1 = black).
constexpr int kPageWidth = 576;
constexpr int kPageHeight = 720;

// Writes the colour of the picture (a mask is ignored) as a MacPaint document to a stream on a regular file: the
// 512-byte header followed by the 720 rows, each packed on its own with PackBits. The format leaves the rest open; our
// choices:
// - the document goes inside a MacBinary II envelope (128-byte header named "Untitled", type 'PNTG', creator
//   'MPNT', the current date, the data fork padded to 128 bytes): a Linux file has no type of its own, and
//   readers of MacPaint files off the Mac (ImageMagick's among them) expect the envelope;
// - header version 0 (use the application's default patterns) with the 38 pattern slots and the padding zeroed;
// - a picture larger than the page is scaled down to fit it, keeping its proportions; a smaller one keeps its
//   size; either way it is centred on a white page;
// - grey levels become black and white by Floyd-Steinberg error diffusion of the Rec. 601 luma, threshold 128.
// The rows go out as they are packed; the envelope's header, which holds their total size, is filled in last, so
// the stream must be seekable. The reason when a write or a seek failed.
WriteResult Write(const Picture& picture, FILE* stream);

} // namespace Codecs::MacPaint
