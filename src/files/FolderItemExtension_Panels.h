#pragma once

#include "files/FolderDialogOptionsVBK.h"
#include "platform/FileType.h"
#include "platform/FolderItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Asking the user for files, a folder or a place to save, through modal panels (see FilePanel.h). Main thread. A
// cancelled panel is no failure: it gives an empty list or nil, and nothing is shown or logged.
namespace FolderItemExtension {

// Every chosen item in the panel's order; empty when cancelled or nothing was chosen.
QList<FolderItem> GetOpenMasterDialogVBK(const FolderDialogOptionsVBK& options);
// One folder, or nil. The panel lies in `window`, the window that asks, where there is one.
FolderItem SelectFolderVBK(
    const QString& title, const QString& prompt, const FolderItem& startFolder, QWidget* window = nullptr);
// One file of the given types (any file without types), or nil.
FolderItem GetOpenFileSW(
    const QString& title, const QString& prompt, const FolderItem& startFolder, const QList<FileType>& fileTypes = {});
// The file the user named (it need not exist), or nil. `defaultName` is proposed cut to what a file name can hold.
FolderItem GetSaveMasterDialogvBK(const QString& title, const QString& prompt, const QString& defaultName,
    const FolderItem& startFolder, bool showInvisibleFiles, bool allowOpeningPackages,
    const std::optional<QList<FileType>>& fileTypes);
FolderItem GetSaveFileVBK(const QString& title, const QString& prompt, const QString& defaultName,
    const FolderItem& startFolder, const QList<FileType>& fileTypes = {});

// The extensions of the types in order, each trimmed and without one leading "." (empty pieces and duplicates kept).
QStringList AllowedExtensionsVBK(const std::optional<QList<FileType>>& fileTypes);
// The name cut to 255 UTF-8 bytes (255 characters for ASCII) keeping its extension: the text from the last "." on.
QString CutSaveNameVBK(const QString& defaultName);

} // namespace FolderItemExtension
