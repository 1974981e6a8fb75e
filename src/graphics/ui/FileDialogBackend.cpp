#include "graphics/ui/FileDialogBackend.h"

#include "graphics/ui/InWindowDialogs.h"
#include "graphics/ui/PlainLabel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeView>

#include <algorithm>

namespace FileDialogBackend {

namespace {

using Request = FilePanel::Request;

// A panel's size kept within the free area of its screen, less the frame its window manager puts round the window the
// panel belongs to (the panel itself has none yet as it opens).
QSize panelWithinScreen(const QWidget& panel, QSize size)
{
    const QScreen* screen = panel.screen();
    if (!screen)
        return size;
    QMargins frame;
    if (const QWidget* owner = panel.parentWidget() ? panel.parentWidget()->window() : nullptr) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
    }
    return size.boundedTo(screen->availableGeometry().marginsRemoved(frame).size()).expandedTo(panel.minimumSizeHint());
}

// The toolkit's dialog with what every panel of the program needs once its widgets exist: columns as wide as what
// they show, and, where the panel may make folders, nothing else that changes the disk.
class Panel : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The grey text of the empty name field.
    QString NamePlaceholder;
    // A panel of folders: Return in the list of folders chooses what the confirm button chooses, instead of opening
    // the folder that has the focus (which would leave the other folders selected out, and do nothing at all in an
    // empty folder). A double click still opens a folder.
    bool ReturnConfirms = false;

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (m_shown)
            return;
        m_shown = true;
        if (!testOption(QFileDialog::ReadOnly))
            onlyMakesFolders();
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setPlaceholderText(NamePlaceholder);
        fitColumns();
        if (ReturnConfirms)
            for (const char* name : { "listView", "treeView" })
                if (auto* view = findChild<QAbstractItemView*>(QLatin1String(name)))
                    view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractItemView*>(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (QPushButton* confirm = ConfirmButton(); confirm && confirm->isEnabled())
                    confirm->click();
                return true;
            }
        }
        return QFileDialog::eventFilter(watched, event);
    }

    // The shown button that confirms the panel.
    QPushButton* ConfirmButton() const
    {
        const auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!box)
            return nullptr;
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isVisible())
                return qobject_cast<QPushButton*>(button);
        return nullptr;
    }

private:
    // Not read-only, the toolkit's dialog would also rename and delete files: from its context menu, with the
    // Delete key and by editing a name in place. A new folder is still named in place.
    void onlyMakesFolders()
    {
        for (const char* name : { "qt_rename_action", "qt_delete_action" })
            if (auto* action = findChild<QAction*>(QLatin1String(name))) {
                action->disconnect(this);
                action->setVisible(false);
            }
        for (QShortcut* shortcut : findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(QKeySequence::Delete))
                shortcut->setEnabled(false);
        for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // The panel opens at least 800 x 480 where its screen has room for that. The details' columns take the width of
    // their widest entry each time a folder has been read.
    void fitColumns()
    {
        resize(panelWithinScreen(*this, QSize(std::max(width(), 800), std::max(height(), 480))));
        auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* model = findChild<QFileSystemModel*>();
        if (!details || !model)
            return;
        const auto fit = [details] {
            for (int column = 0; column < details->header()->count(); ++column)
                details->resizeColumnToContents(column);
        };
        connect(model, &QFileSystemModel::directoryLoaded, details, fit);
        fit();
    }

    bool m_shown = false;
};

// Confirming with folders selected chooses them; with nothing selected, a panel of folders chooses the folder shown.
class FilesAndFoldersDialog : public Panel
{
public:
    FilesAndFoldersDialog(QWidget* parent, bool foldersOnly)
        : Panel(parent)
        , m_foldersOnly(foldersOnly)
    {
    }

protected:
    // A panel of folders always has something to choose, so its confirm button is always there to press. The
    // toolkit's own button would be disabled with nothing selected, and named "Open" for a folder typed, which it
    // would enter: a button of the panel's own takes its place.
    void showEvent(QShowEvent* event) override
    {
        if (m_foldersOnly && !m_ownConfirm)
            if (auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                if (QPushButton* toolkits = box->button(QDialogButtonBox::Open)) {
                    m_ownConfirm = box->addButton(labelText(QFileDialog::Accept), QDialogButtonBox::AcceptRole);
                    m_ownConfirm->setIcon(toolkits->icon());
                    toolkits->setDefault(false);
                    toolkits->hide();
                    m_ownConfirm->setDefault(true);
                }
        Panel::showEvent(event);
    }

public:
    // What was chosen, for the outcome.
    QStringList Chosen() const { return m_chosen.isEmpty() ? selectedFiles() : m_chosen; }

    void accept() override
    {
        QStringList chosen = selectedFiles();
        if (chosen.isEmpty() && m_foldersOnly)
            chosen = { directory().absolutePath() };
        const bool allExist
            = std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); });
        if (!chosen.isEmpty() && allExist) {
            m_chosen = chosen;
            QDialog::accept();
        } else {
            QFileDialog::accept();
        }
    }

private:
    bool m_foldersOnly;
    QStringList m_chosen;
    QPushButton* m_ownConfirm = nullptr;
};

QStringList patterns(const QStringList& extensions)
{
    QStringList out;
    for (const QString& extension : extensions)
        if (!extension.isEmpty())
            out.append(QStringLiteral("*.") + extension);
    return out;
}

void setTypes(QFileDialog& dialog, const QStringList& extensions, const Request& request)
{
    const QStringList wanted = patterns(extensions);
    if (wanted.isEmpty())
        return;
    QStringList filters = { QStringLiteral("%1 (%2)").arg(
        request.typesName.isEmpty() ? QStringLiteral("Allowed files") : request.typesName, wanted.join(' ')) };
    if (request.allowsOtherFileTypes)
        filters.append(QStringLiteral("All Files (*)"));
    dialog.setNameFilters(filters);
    // A named list of types is shown by its name: the patterns would not fit the menu.
    dialog.setOption(QFileDialog::HideNameFilterDetails, !request.typesName.isEmpty());
}

// A panel of folders says in its labels that it chooses the folders selected, else the one it shows.
void labelFolders(Panel& dialog, bool several)
{
    dialog.setLabelText(QFileDialog::FileName, several ? QStringLiteral("Folders:") : QStringLiteral("Folder:"));
    dialog.NamePlaceholder = several ? QStringLiteral("The folders selected, or else the folder shown")
                                     : QStringLiteral("The folder selected, or else the folder shown");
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

    std::unique_ptr<Panel> dialog = filesAndFolders || severalFolders
        ? std::make_unique<FilesAndFoldersDialog>(parent, severalFolders)
        : std::make_unique<Panel>(parent);
    // A message needs the toolkit's dialog too: a native one has no place for it. So does a panel of folders, whose
    // Return must choose what its button chooses.
    dialog->setOption(QFileDialog::DontUseNativeDialog, filesAndFolders || foldersOnly || hasMessage);
    dialog->ReturnConfirms = foldersOnly;

    if (!open) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else if (foldersOnly && !severalFolders) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // A panel may make folders; that is all it changes.
    dialog->setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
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
    if (foldersOnly)
        labelFolders(*dialog, severalFolders);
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
        setTypes(*dialog, request.runTypes, request);
        break;
    }
    if (!open) {
        const QStringList types = request.allowedFileTypes.value_or(QStringList());
        setTypes(*dialog, types, request);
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
    if (result.code != 1)
        return result;
    const auto* folders = dynamic_cast<const FilesAndFoldersDialog*>(&dialog);
    for (const QString& path : folders ? folders->Chosen() : dialog.selectedFiles())
        result.files.append(FolderItem(path));
    return result;
}

FilePanel::Result Run(const Request& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QWidget* window = request.window;
    std::unique_ptr<QFileDialog> dialog = MakeDialog(request, window);
    // The toolkit's own dialog is a sheet of the window where the program cannot place it beside that window.
    if (dialog->testOption(QFileDialog::DontUseNativeDialog))
        InWindowDialogs::Embed(dialog.get(), window, InWindowDialogs::Place::Top, InWindowDialogs::Blocks::Window);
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

} // namespace FileDialogBackend
