/*
 * Turns each question to the user into a FilePanel::Request, runs it and hands back the chosen
 * items. SelectFolderVBK and GetOpenFileSW only fill in options and pass them to
 * GetOpenMasterDialogVBK, while GetSaveFileVBK passes its arguments to GetSaveMasterDialogvBK.
 * Those two master functions build the request completely before FilePanel::Run, because the
 * backend sees nothing but that request. Both take their type lists from AllowedExtensionsVBK and
 * read the outcome through isConfirmed.
 */
#include "files/FolderItemExtension_Panels.h"

#include "files/FilePanel.h"
#include "files/FolderItemExtension.h"

#include <algorithm>

namespace FolderItemExtension {

namespace {

bool isConfirmed(const FilePanel::Result& result)
{
    // Files are used only with code 1, so whatever a backend leaves in the list after a cancel is
    // ignored.
    return result.code == 1;
}

} // namespace

QStringList AllowedExtensionsVBK(const std::optional<QList<FileType>>& fileTypes)
{
    QStringList extensions;
    if (!fileTypes)
        return extensions;
    for (const FileType& type : *fileTypes) {
        // Splitting keeps empty pieces: ".jpg; .jpeg;" gives "jpg", "jpeg" and an empty text, and
        // a type with no extensions still adds one empty entry.
        for (const QString& piece : type.Extensions.split(';')) {
            // Trimming comes first, or the space in " .jpeg" would hide its dot. Only one dot
            // goes, so ".tar.gz" becomes "tar.gz".
            QString extension = piece.trimmed();
            if (extension.startsWith('.'))
                extension.remove(0, 1);
            extensions.append(extension);
        }
    }
    return extensions;
}

QString CutSaveNameVBK(const QString& defaultName)
{
    if (defaultName.toUtf8().size() <= kMaxNameBytes)
        return defaultName;
    // Unlike FileExtension, this takes a single leading dot as the start of an extension, so an
    // overlong name of that form is not cut.
    const qsizetype dot = defaultName.lastIndexOf('.');
    if (dot < 0)
        return CutToUTF8Bytes(defaultName, kMaxNameBytes);
    const QString extension = defaultName.mid(dot);
    // 300 ASCII letters with ".png" leave room for 251, which makes 255 bytes in all. An extension
    // of 255 bytes or more leaves room 0 and is returned alone.
    const int room = std::max<int>(0, kMaxNameBytes - int(extension.toUtf8().size()));
    return CutToUTF8Bytes(defaultName.left(dot), room) + extension;
}

QList<FolderItem> GetOpenMasterDialogVBK(const FolderDialogOptionsVBK& options)
{
    using Request = FilePanel::Request;
    const QStringList extensions = AllowedExtensionsVBK(options.FilterExtensions);
    Request panel;
    panel.kind = Request::Kind::Open;
    panel.canChooseDirectories = options.AllowFolderSelection;
    panel.canChooseFiles = options.AllowFileSelection;
    panel.resolvesAliases = options.ResolveAliases;
    panel.allowsMultipleSelection = options.AllowMultipleSelection;
    panel.showsHiddenFiles = options.ShowInvisibleFiles;
    panel.treatsFilePackagesAsDirectories = options.AllowOpeningPackages;
    panel.allowsOtherFileTypes = options.AllowOtherFileTypes;
    panel.canCreateDirectories = options.AllowFolderCreation;
    // A type's name can label the filter only when it is the sole type. Otherwise typesName stays
    // empty and the default label applies.
    if (options.FilterExtensions.size() == 1)
        panel.typesName = options.FilterExtensions.first().Name;
    panel.title = options.Title;
    panel.message = options.Prompt;
    panel.prompt = QStringLiteral("Choose");
    panel.window = options.Window;
    const FolderItem& start = options.StartDirectory;
    // The URL is given only for a folder that exists, while the run form below also takes a start
    // folder still missing.
    if (!start.IsNil() && start.Exists())
        panel.directoryURL = start.URLPath();
    // A start folder decides the form ahead of the types, so the types must be passed in this
    // branch as well or the filter would be lost. With neither, the form stays Plain.
    if (!start.IsNil()) {
        panel.runForm = Request::RunForm::ForDirectory;
        panel.runDirectory = start;
        panel.runTypes = extensions;
    } else if (!extensions.isEmpty()) {
        panel.runForm = Request::RunForm::ForTypes;
        panel.runTypes = extensions;
    }
    const FilePanel::Result result = FilePanel::Run(panel);
    return isConfirmed(result) ? result.files : QList<FolderItem>();
}

FolderItem SelectFolderVBK(const QString& title, const QString& prompt, const FolderItem& startFolder, QWidget* window)
{
    FolderDialogOptionsVBK options;
    options.AllowFileSelection = false;
    options.AllowFolderSelection = true;
    options.Prompt = prompt;
    options.StartDirectory = startFolder;
    options.Title = title;
    // A destination is often a folder still to be made.
    options.AllowFolderCreation = true;
    options.Window = window;
    // Multiple selection is off by default, so one item is expected. On an empty list value(0)
    // gives a default FolderItem, which is nil.
    return GetOpenMasterDialogVBK(options).value(0);
}

FolderItem GetOpenFileSW(
    const QString& title, const QString& prompt, const FolderItem& startFolder, const QList<FileType>& fileTypes)
{
    FolderDialogOptionsVBK options;
    options.AllowFileSelection = true;
    options.AllowFolderSelection = false;
    options.FilterExtensions = fileTypes;
    options.Prompt = prompt;
    options.StartDirectory = startFolder;
    options.Title = title;
    return GetOpenMasterDialogVBK(options).value(0);
}

FolderItem GetSaveMasterDialogvBK(const QString& title, const QString& prompt, const QString& defaultName,
    const FolderItem& startFolder, bool showInvisibleFiles, bool allowOpeningPackages,
    const std::optional<QList<FileType>>& fileTypes)
{
    using Request = FilePanel::Request;
    Request panel;
    panel.kind = Request::Kind::Save;
    panel.allowsOtherFileTypes = true;
    panel.canSelectHiddenExtension = true;
    panel.canCreateDirectories = true;
    const QString name = CutSaveNameVBK(defaultName);
    // An empty name leaves the optional unset instead of proposing an empty text.
    if (!name.isEmpty())
        panel.nameFieldStringValue = name;
    panel.showsHiddenFiles = showInvisibleFiles;
    panel.treatsFilePackagesAsDirectories = allowOpeningPackages;
    // An empty title keeps the panel's own, whereas the open panel sets its title even when empty.
    if (!title.isEmpty())
        panel.title = title;
    if (!prompt.isEmpty())
        panel.message = prompt;
    panel.prompt = QStringLiteral("Save");
    // The optional is set even when no types are passed. It then holds an empty list.
    panel.allowedFileTypes = AllowedExtensionsVBK(fileTypes);
    // Here a missing start folder is dropped altogether and the form stays Plain, unlike in the
    // open panel.
    if (!startFolder.IsNil() && startFolder.Exists()) {
        panel.directoryURL = startFolder.URLPath();
        panel.runForm = Request::RunForm::ForDirectory;
        panel.runDirectory = startFolder;
        panel.runFileName = defaultName;
    }
    const FilePanel::Result result = FilePanel::Run(panel);
    return isConfirmed(result) ? result.files.value(0) : FolderItem();
}

FolderItem GetSaveFileVBK(const QString& title, const QString& prompt, const QString& defaultName,
    const FolderItem& startFolder, const QList<FileType>& fileTypes)
{
    return GetSaveMasterDialogvBK(title, prompt, defaultName, startFolder, false, false, fileTypes);
}

} // namespace FolderItemExtension
