#pragma once

#include "platform/codecs/GifModel.h"
#include "platform/Picture.h"

#include <QSize>

namespace GifThumbnail {

// The first frame, reduced by a power of two that still covers the box twice over, made from its palette indexes
// a row at a time so that the full-size picture is never made; its transparent index becomes the mask. Null when
// the GIF has no frame that makes a picture.
PictureRef FirstFrameReduced(const GIFMBS& gif, QSize box);

} // namespace GifThumbnail
