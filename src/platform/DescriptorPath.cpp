/*
 * Builds and recognises descriptor paths from one shared prefix, so that only paths of exactly
 * that form lose the no-follow flag.
 */
#include "platform/DescriptorPath.h"

#include <fcntl.h>

namespace DescriptorPath {

namespace {

const QString kPrefix = QStringLiteral("/proc/self/fd/");

} // namespace

QString Of(int fd)
{
    return kPrefix + QString::number(fd);
}

bool Is(const QString& path)
{
    if (!path.startsWith(kPrefix) || path.size() == kPrefix.size())
        return false;
    // Anything but digits, such as a further path component, disqualifies the path.
    for (qsizetype i = kPrefix.size(); i < path.size(); ++i)
        if (path[i] < u'0' || path[i] > u'9')
            return false;
    return true;
}

int NoFollow(const QString& path)
{
    return Is(path) ? 0 : O_NOFOLLOW;
}

} // namespace DescriptorPath
