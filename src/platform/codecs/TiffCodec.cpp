#include "platform/codecs/TiffCodec.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// The module is a function of the library or the file's name, neither of which tells a person anything the message
// does not.
int onError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* state = static_cast<TiffErrorState*>(user);
    if (state && state->message[0] == '\0')
        std::vsnprintf(state->message, sizeof state->message, format, args);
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
