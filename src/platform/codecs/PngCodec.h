#pragma once

#include <QString>

#include <png.h>

// What the PNG reader and writer share: libpng's errors are recorded and jump back (png_longjmp) to the setjmp of
// the small wrapper that made the library call; warnings are dropped. Nothing is printed.
struct PngErrorState
{
    char message[256] = {};
};

namespace PngCodec {

// The handlers to give png_create_read_struct / png_create_write_struct with the state as error pointer.
void OnError(png_structp png, png_const_charp message);
void OnWarning(png_structp png, png_const_charp message);
// The library's text of the error ("" when there was none).
QString Reason(const PngErrorState& state);

} // namespace PngCodec
