#pragma once

#include <QString>

// An absolute path written out as the file system reads it. "." and empty steps go; a ".." is the parent of the
// folder reached so far once its symbolic links are followed, as the kernel takes it, not the step before it in the
// letters: with `link` a link to /elsewhere/sub, /here/link/../pic.jpg is /elsewhere/pic.jpg. The letters given
// are kept wherever they name the same folder. When the steps before a ".." name no folder, the path from there on
// is kept as given: it names nothing, as the file system finds.
namespace PhysicalPath {

QString Clean(const QString& absolutePath);

} // namespace PhysicalPath
