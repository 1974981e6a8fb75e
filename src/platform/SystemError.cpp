#include "platform/SystemError.h"

#include <cstring>

namespace SystemError {

QString Text(int errorNumber)
{
    if (errorNumber == 0)
        return {};
    // strerror would follow LC_MESSAGES, which the toolkit sets from the environment.
    if (const char* text = ::strerrordesc_np(errorNumber))
        return QString::fromLatin1(text);
    return QStringLiteral("Error %1").arg(errorNumber);
}

} // namespace SystemError
