/*
 * Turns giflib error codes into text, falling back on the number where giflib has none.
 */
#include "platform/codecs/GifCodec.h"

namespace GifCodec {

QString Reason(int errorCode)
{
    if (errorCode == 0)
        return {};
    const char* text = GifErrorString(errorCode);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(errorCode);
}

} // namespace GifCodec
