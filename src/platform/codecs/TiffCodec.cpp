#include "platform/codecs/TiffCodec.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

int onError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    auto* state = static_cast<TiffErrorState*>(user);
    if (state && state->message[0] == '\0') {
        char text[200];
        std::vsnprintf(text, sizeof text, format, args);
        std::snprintf(state->message, sizeof state->message, "%s%s%s", module ? module : "", module ? ": " : "", text);
    }
    return 1; // handled: the process-wide handler is not called
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

} // namespace

namespace TiffCodec {

OptionsPtr MakeOptions(TiffErrorState& state, qint64 maxSingleAlloc)
{
    // Some of the library's messages are not tied to a handle and go to these.
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    OptionsPtr options(TIFFOpenOptionsAlloc());
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &state);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(maxSingleAlloc));
    return options;
}

QString Reason(const TiffErrorState& state)
{
    return QString::fromLatin1(state.message);
}

} // namespace TiffCodec
