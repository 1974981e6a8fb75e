/*
 * Stores libpng's error text in the caller's state, then jumps back to its setjmp.
 */
#include "platform/codecs/PngCodec.h"

#include <cstdio>

namespace PngCodec {

void OnError(png_structp png, png_const_charp message)
{
    // Texts longer than 255 characters are cut, still null-terminated.
    if (auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png)))
        std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{
}

QString Reason(const PngErrorState& state)
{
    return QString::fromLatin1(state.message);
}

} // namespace PngCodec
