#include "graphics/ui/FileDialogBackend.h"

#include "graphics/ui/PlainLabel.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace FileDialogBackend {

namespace {

using Request = FilePanel::Request;

// Confirming with folders selected chooses them.
class FilesAndFoldersDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const bool allExist
            = std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); });
        if (!chosen.isEmpty() && allExist)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

QStringList patterns(const QStringList& extensions)
{
    QStringList out;
    for (const QString& extension : extensions)
        if (!extension.isEmpty())
            out.append(QStringLiteral("*.") + extension);
    return out;
}

void setTypes(QFileDialog& dialog, const QStringList& extensions, bool allowOthers)
{
    const QStringList wanted = patterns(extensions);
    if (wanted.isEmpty())
        return;
    QStringList filters = { QStringLiteral("Allowed files (%1)").arg(wanted.join(' ')) };
    if (allowOthers)
        filters.append(QStringLiteral("All files (*)"));
    dialog.setNameFilters(filters);
}

// The toolkit's dialog lays itself out in a grid; the message goes below it.
void addMessage(QFileDialog& dialog, const QString& message)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* label = new PlainLabel(message, &dialog);
    label->setObjectName(QStringLiteral("PanelMessage"));
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

std::unique_ptr<QFileDialog> MakeDialog(const Request& request, QWidget* parent)
{
    const bool open = request.kind == Request::Kind::Open;
    const bool filesAndFolders = open && request.canChooseFiles && request.canChooseDirectories;
    const bool foldersOnly = open && !request.canChooseFiles && request.canChooseDirectories;
    const bool severalFolders = foldersOnly && request.allowsMultipleSelection;
    const bool hasMessage = request.message && !request.message->isEmpty();

    std::unique_ptr<QFileDialog> dialog = filesAndFolders || severalFolders
        ? std::make_unique<FilesAndFoldersDialog>(parent)
        : std::make_unique<QFileDialog>(parent);
    // A message needs the toolkit's dialog too: a native one has no place for it.
    dialog->setOption(QFileDialog::DontUseNativeDialog, filesAndFolders || severalFolders || hasMessage);

    if (!open) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else if (foldersOnly && !severalFolders) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // Saving may make folders (that is all it changes); opening changes nothing.
    dialog->setOption(QFileDialog::ReadOnly, open || !request.canCreateDirectories);
    dialog->setOption(QFileDialog::DontResolveSymlinks, open && !request.resolvesAliases);
    QDir::Filters filter = severalFolders ? QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot : dialog->filter();
    if (request.showsHiddenFiles)
        filter |= QDir::Hidden;
    dialog->setFilter(filter);
    // Packages and hidden extensions do not exist on this desktop: treatsFilePackagesAsDirectories and
    // canSelectHiddenExtension change nothing.

    if (request.title)
        dialog->setWindowTitle(*request.title);
    if (hasMessage)
        addMessage(*dialog, *request.message);
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.directoryURL.isEmpty())
        dialog->setDirectoryUrl(QUrl(request.directoryURL));

    switch (request.runForm) {
    case Request::RunForm::Plain:
        break;
    case Request::RunForm::ForDirectory:
        dialog->setDirectory(request.runDirectory.NativePath());
        if (!request.runFileName.isEmpty())
            dialog->selectFile(request.runFileName);
        [[fallthrough]];
    case Request::RunForm::ForTypes:
        setTypes(*dialog, request.runTypes, false);
        break;
    }
    if (!open) {
        const QStringList types = request.allowedFileTypes.value_or(QStringList());
        setTypes(*dialog, types, request.allowsOtherFileTypes);
        const auto first = std::find_if(types.begin(), types.end(), [](const QString& t) { return !t.isEmpty(); });
        if (first != types.end())
            dialog->setDefaultSuffix(*first);
        // The proposed name is the one cut to what a file name can hold, also over a longer one given to the run.
        if (request.nameFieldStringValue)
            dialog->selectFile(*request.nameFieldStringValue);
    }
    return dialog;
}

FilePanel::Result ResultOf(const QFileDialog& dialog)
{
    FilePanel::Result result;
    result.code = dialog.result() == QDialog::Accepted ? 1 : 0;
    if (result.code == 1)
        for (const QString& path : dialog.selectedFiles())
            result.files.append(FolderItem(path));
    return result;
}

FilePanel::Result Run(const Request& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    std::unique_ptr<QFileDialog> dialog = MakeDialog(request, QApplication::activeWindow());
    // A parent window closed while the panel runs deletes the panel with it: then nothing was chosen, and the
    // panel must not be deleted a second time.
    const QPointer<QFileDialog> alive = dialog.get();
    dialog->exec();
    if (!alive) {
        (void)dialog.release();
        return {};
    }
    return ResultOf(*dialog);
}

void Install()
{
    FilePanel::SetBackend(&Run);
}

} // namespace FileDialogBackend
