#pragma once

#include <QString>

// A path that names one of this process's open descriptors ("/proc/self/fd/N"): how a file that has no name yet (an
// output written beside its destination before it is linked into place) is handed to code that opens files by path.
// Only this process can point such a link elsewhere, so the writers that refuse every other link follow this one.
namespace DescriptorPath {

QString Of(int fd);
bool Is(const QString& path);
// O_NOFOLLOW for a path of the file system, 0 for a descriptor path: the flag a writer opens its output with.
int NoFollow(const QString& path);

} // namespace DescriptorPath
