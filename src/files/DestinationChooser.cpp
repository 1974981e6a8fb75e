/*
 * Tries the remembered folder, then a subfolder of Pictures, and falls back to home, which is
 * returned unchecked.
 */
#include "files/DestinationChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DestinationChooser {

FolderItem StartFolder(const QString& lastDestination)
{
    if (!lastDestination.isEmpty() && QFileInfo(lastDestination).isDir())
        return FolderItem(lastDestination);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) {
        const QString own = QDir(pictures).filePath(QStringLiteral("Tarnwick"));
        // mkpath also returns true for a folder that already exists, so later calls succeed here
        // too.
        if (QDir().mkpath(own) && QFileInfo(own).isDir())
            return FolderItem(own);
    }
    return FolderItem(QDir::homePath());
}

} // namespace DestinationChooser
