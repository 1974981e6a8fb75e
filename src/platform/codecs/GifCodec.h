#pragma once

#include <QString>

#include <gif_lib.h>

// What the GIF reader and writer share. giflib reports errors by code and never jumps or prints.
namespace GifCodec {

// The library's text for an error code ("" for none).
QString Reason(int errorCode);

} // namespace GifCodec
