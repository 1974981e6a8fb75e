#pragma once

#include "platform/FileType.h"
#include "platform/FolderItem.h"

#include <QList>
#include <QString>

class QWidget;

// The settings of an open panel, made by the caller and read by FolderItemExtension::GetOpenMasterDialogVBK (which
// never changes them).
class FolderDialogOptionsVBK
{
public:
    bool AllowMultipleSelection = false;
    bool AllowFolderSelection = true;
    bool AllowFileSelection = true;
    bool AllowOpeningPackages = false;
    bool ShowInvisibleFiles = false;
    FolderItem StartDirectory; // nil: none
    QString Title = QStringLiteral("Open");
    QString Prompt; // the text shown inside the panel (not its button)
    QList<FileType> FilterExtensions;
    bool ResolveAliases = true;
    // The panel offers "All Files" beside the filter's types.
    bool AllowOtherFileTypes = false;
    // The panel can make a new folder.
    bool AllowFolderCreation = false;
    // The window that asks, which holds the panel; none: the panel is a window of its own.
    QWidget* Window = nullptr;
};
