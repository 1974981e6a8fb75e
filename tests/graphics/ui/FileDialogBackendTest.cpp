/*
 * Checks how a FilePanel::Request becomes a QFileDialog and how the finished dialog becomes a
 * FilePanel::Result. Most tests call MakeDialog, set up or operate the dialog without running it
 * modally, and read the choice through ResultOf; one goes through Run, to close the owning window
 * while the panel is open. Tests that use the dialog's inner views wait for QFileSystemModel
 * first, because it reads folders in the background. Folders and files are made in a temporary
 * directory that each test owns.
 */
#include "graphics/ui/FileDialogBackend.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using Request = FilePanel::Request;

namespace {

// The prompt is always set, so that the label of the accept button can be checked in each mode.
Request openRequest(bool files, bool folders, bool multiple = false)
{
    Request r;
    r.canChooseFiles = files;
    r.canChooseDirectories = folders;
    r.allowsMultipleSelection = multiple;
    r.prompt = "Choose";
    return r;
}

// Events are processed while waiting, which the file system model and the dialog need to make
// progress. The result is false when the hang guard runs out, so callers have to test it.
[[nodiscard]] bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, TestSupport::kHangGuardMs);
}

} // namespace

TEST(FileDialogBackend, OpenDialogModes)
{
    // QFileDialog has no mode for several folders, nor one for files and folders together. Those
    // requests use the modes for existing files in the toolkit's own dialog, whose behaviour can
    // be adapted; only requests for files alone may use the native one.
    const struct
    {
        const char* what;
        Request request;
        QFileDialog::FileMode mode;
        bool nonNative;
    } cases[] = {
        { "files and folders", openRequest(true, true), QFileDialog::ExistingFile, true },
        { "several files and folders", openRequest(true, true, true), QFileDialog::ExistingFiles, true },
        { "files", openRequest(true, false), QFileDialog::ExistingFile, false },
        { "several files", openRequest(true, false, true), QFileDialog::ExistingFiles, false },
        { "one folder", openRequest(false, true), QFileDialog::Directory, true },
        { "several folders", openRequest(false, true, true), QFileDialog::ExistingFiles, true },
    };
    for (const auto& c : cases) {
        const auto dialog = FileDialogBackend::MakeDialog(c.request);
        EXPECT_EQ(dialog->fileMode(), c.mode) << c.what;
        EXPECT_EQ(dialog->testOption(QFileDialog::DontUseNativeDialog), c.nonNative) << c.what;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen) << c.what;
        // None of these requests sets canCreateDirectories, so the dialog must not alter the file
        // system.
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly)) << c.what;
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Choose") << c.what;
    }
    const auto severalFolders = FileDialogBackend::MakeDialog(openRequest(false, true, true));
    // As the mode for several folders is ExistingFiles, the filter is what keeps plain files out
    // of the list.
    EXPECT_FALSE(severalFolders->filter().testFlag(QDir::Files));
}

TEST(FileDialogBackend, OpenDialogSettings)
{
    TestSupport::TempDir dir;
    QDir(dir.path()).mkdir("start");
    Request r = openRequest(true, false);
    r.title = "Choose images...";
    r.message = "Pick the pictures";
    r.showsHiddenFiles = true;
    r.resolvesAliases = false;
    r.runForm = Request::RunForm::ForDirectory;
    r.runDirectory = FolderItem(dir.file("start"));
    // The empty entry has to be dropped: it must not turn into a pattern of its own, and the
    // filter below lists just *.jpg and *.jpeg.
    r.runTypes = { "jpg", "", "jpeg" };
    const auto dialog = FileDialogBackend::MakeDialog(r);
    EXPECT_EQ(dialog->windowTitle(), "Choose images...");
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << "the message needs a place";
    const QLabel* message = dialog->findChild<QLabel*>("PanelMessage");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "Pick the pictures");
    EXPECT_TRUE(dialog->filter().testFlag(QDir::Hidden));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontResolveSymlinks));
    EXPECT_EQ(dialog->directory().absolutePath(), dir.file("start"));
    EXPECT_EQ(dialog->nameFilters(), QStringList { "Allowed files (*.jpg *.jpeg)" });

    Request plain = openRequest(true, false);
    // With no run directory given, the start folder comes from this URL.
    plain.directoryURL = QUrl::fromLocalFile(dir.path()).toString();
    const auto plainDialog = FileDialogBackend::MakeDialog(plain);
    EXPECT_EQ(plainDialog->directory().absolutePath(), dir.path());
    EXPECT_FALSE(plainDialog->filter().testFlag(QDir::Hidden));
    // Without a message no label is added, so the dialog has no blank line.
    EXPECT_FALSE(plainDialog->findChild<QLabel*>("PanelMessage"));
}

TEST(FileDialogBackend, SaveDialogSettings)
{
    TestSupport::TempDir dir;
    Request r;
    r.kind = Request::Kind::Save;
    r.allowsOtherFileTypes = true;
    r.canCreateDirectories = true;
    r.title = "Save Report";
    r.prompt = "Save";
    // The list does two jobs: it makes the name filter, and its first entry becomes the suffix
    // added to a name typed without one.
    r.allowedFileTypes = QStringList { "txt", "log" };
    r.nameFieldStringValue = "report.txt";
    r.runForm = Request::RunForm::ForDirectory;
    r.runDirectory = FolderItem(dir.path());
    r.runFileName = "report.txt";
    const auto dialog = FileDialogBackend::MakeDialog(r);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly)) << "folders may be made";
    EXPECT_EQ(dialog->windowTitle(), "Save Report");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Save");
    EXPECT_EQ(dialog->nameFilters(), QStringList({ "Allowed files (*.txt *.log)", "All Files (*)" }));
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
    EXPECT_EQ(dialog->directory().absolutePath(), dir.path());
    // The proposed name is resolved against the start folder, so the selection is a full path
    // although the file does not exist.
    EXPECT_EQ(dialog->selectedFiles(), QStringList { dir.file("report.txt") });
}

TEST(FileDialogBackend, ConfirmChoosesASelectedFolderAndCancelChoosesNothing)
{
    TestSupport::TempDir dir;
    QDir(dir.path()).mkdir("album");
    // The file has to exist on disk, because an open dialog refuses names it cannot find.
    QFile file(dir.file("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The folder is the harder case: a plain QFileDialog in a mode for existing files opens a
    // folder on accept instead of choosing it.
    for (const QString& name : { QString("album"), QString("a.jpg") }) {
        Request r = openRequest(true, true);
        r.runForm = Request::RunForm::ForDirectory;
        r.runDirectory = FolderItem(dir.path());
        const auto dialog = FileDialogBackend::MakeDialog(r);
        dialog->selectFile(dir.file(name));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // dialog's own override still runs.
        static_cast<QDialog*>(dialog.get())->accept(); // as the confirm button does
        const FilePanel::Result result = FileDialogBackend::ResultOf(*dialog);
        EXPECT_EQ(result.code, 1) << name.toStdString();
        EXPECT_EQ(result.files, QList<FolderItem> { FolderItem(dir.file(name)) }) << name.toStdString();
    }

    const auto dialog = FileDialogBackend::MakeDialog(openRequest(true, true));
    dialog->reject();
    const FilePanel::Result cancelled = FileDialogBackend::ResultOf(*dialog);
    // Callers may rely only on a confirmed panel giving 1; the value for a cancelled one is left
    // open.
    EXPECT_NE(cancelled.code, 1);
    EXPECT_TRUE(cancelled.files.isEmpty());
}

TEST(FileDialogBackend, APanelWhoseWindowClosesWhileItIsOpenEndsCancelled)
{
    // The window is made with new because the timer's handler deletes it while Run is still
    // active; the test must not delete it again.
    auto* window = new QWidget;
    window->show();
    // The window goes while the panel runs (the application quitting, say), and takes the panel with it: once the
    // panel is up, the next turn of its event loop deletes the window. A panel that never comes up fails the test at
    // the hang guard, and goes with the window all the same.
    QTimer panelUp;
    const QDeadlineTimer guard(TestSupport::kHangGuardMs);
    // The window is the context object of the connection, so deleting it also disconnects the
    // handler and a later timeout cannot delete it twice. The guard is captured by reference and
    // outlives the call to Run.
    QObject::connect(&panelUp, &QTimer::timeout, window, [window, &guard] {
        if (!QApplication::activeModalWidget() && !guard.hasExpired())
            return;
        EXPECT_TRUE(QApplication::activeModalWidget()) << "the panel never comes up";
        delete window;
    });
    // An interval of 0 fires on each turn of the event loop. The timer is started before Run
    // because Run does not return until the panel has ended.
    panelUp.start(0);
    Request request = openRequest(true, false);
    request.window = window;
    const FilePanel::Result result = FileDialogBackend::Run(request);
    // By now the dialog has been deleted along with its parent, so Run has to report a cancelled
    // panel without reading from it.
    EXPECT_NE(result.code, 1);
    EXPECT_TRUE(result.files.isEmpty());
}

// A named list of types is offered by its name, with "All Files" beside it when other files may be chosen too.
TEST(FileDialogBackend, NamedTypesAreOfferedBesideAllFiles)
{
    Request r = openRequest(true, false, true);
    r.runForm = Request::RunForm::ForTypes;
    r.runTypes = { "jpg", "png" };
    r.typesName = "Image Files";
    r.allowsOtherFileTypes = true;
    const auto dialog = FileDialogBackend::MakeDialog(r);
    EXPECT_EQ(dialog->nameFilters(), QStringList({ "Image Files (*.jpg *.png)", "All Files (*)" }));
    // The patterns remain in the filter and are only hidden from view, so a person sees the name
    // alone.
    EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
}

// A panel of several folders says what it chooses, and chooses the folders selected, else the folder it shows.
TEST(FileDialogBackend, AFoldersPanelChoosesTheFoldersSelectedOrTheFolderShown)
{
    TestSupport::TempDir dir;
    for (const char* name : { "a", "b" })
        QDir(dir.path()).mkdir(name);
    // With nothing selected the folder shown is the choice; once b is selected, it alone is chosen
    // and the folder shown is not added.
    const struct
    {
        QStringList selected;
        QStringList chosen;
    } cases[] = {
        { {}, { dir.path() } },
        { { "b" }, { dir.file("b") } },
    };
    for (const auto& c : cases) {
        Request r = openRequest(false, true, true);
        r.runForm = Request::RunForm::ForDirectory;
        r.runDirectory = FolderItem(dir.path());
        const auto dialog = FileDialogBackend::MakeDialog(r);
        EXPECT_EQ(dialog->labelText(QFileDialog::FileName), "Folders:");
        for (const QString& name : c.selected)
            dialog->selectFile(dir.file(name));
        static_cast<QDialog*>(dialog.get())->accept(); // as the confirm button does
        const FilePanel::Result result = FileDialogBackend::ResultOf(*dialog);
        ASSERT_EQ(result.code, 1) << c.selected.join(',').toStdString();
        QStringList paths;
        for (const FolderItem& item : result.files)
            paths << item.NativePath();
        // Sorting makes the comparison independent of the order in which the dialog reports the
        // selection.
        paths.sort();
        EXPECT_EQ(paths, c.chosen);
    }
}

// In a panel of folders, Return in the list chooses what the confirm button chooses: every folder selected, or the
// folder shown when none is (an empty folder too), never the folder that has the focus alone. The button of a
// panel of several folders can always be pressed.
TEST(FileDialogBackend, ReturnInAFolderPanelChoosesWhatItsButtonChooses)
{
    TestSupport::TempDir dir;
    for (const char* name : { "alpha", "beta", "empty" })
        QDir(dir.path()).mkdir(name);
    // The rows cover panels for one folder and for several, each with a selection and with an
    // empty folder. The empty folder matters because the list then has no item that Return could
    // activate.
    const struct
    {
        const char* what;
        bool several;
        QString shown;
        QStringList selected;
        QStringList chosen;
    } cases[] = {
        { "two folders selected", true, dir.path(), { "alpha", "beta" }, { dir.file("alpha"), dir.file("beta") } },
        { "nothing selected in an empty folder", true, dir.file("empty"), {}, { dir.file("empty") } },
        { "the destination's folder selected", false, dir.path(), { "beta" }, { dir.file("beta") } },
        { "the destination shown, empty", false, dir.file("empty"), {}, { dir.file("empty") } },
    };
    for (const auto& c : cases) {
        Request r = openRequest(false, true, c.several);
        r.runForm = Request::RunForm::ForDirectory;
        r.runDirectory = FolderItem(c.shown);
        const auto dialog = FileDialogBackend::MakeDialog(r);
        dialog->show();
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_TRUE(files) << c.what;
        const int children = c.shown == dir.path() ? 3 : 0;
        // The model fills in the background, and the rows have to be there before they can be
        // selected below.
        ASSERT_TRUE(waitFor([&] { return files->rowCount(files->index(c.shown)) == children; })) << c.what;
        QAbstractItemView* view = nullptr;
        // The dialog holds a list view and a tree view but shows one at a time, and it has further
        // item views such as the sidebar. Both the name and the visibility are needed to find the
        // one in use.
        for (QAbstractItemView* candidate : dialog->findChildren<QAbstractItemView*>())
            if (candidate->isVisible()
                && (candidate->objectName() == "listView" || candidate->objectName() == "treeView"))
                view = candidate;
        ASSERT_TRUE(view) << c.what;
        view->setFocus();
        // As a person selects with the keyboard: the first folder has the focus, the others are added to it.
        for (const QString& name : c.selected) {
            const QModelIndex folder = files->index(QDir(c.shown).filePath(name));
            // Rows extends the selection across all columns, which the tree view needs for a
            // folder to count as selected.
            view->selectionModel()->select(folder, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            if (name == c.selected.first())
                view->selectionModel()->setCurrentIndex(folder, QItemSelectionModel::NoUpdate);
        }
        QTest::keyClick(view, Qt::Key_Return);
        // If Return had opened the folder instead, the dialog would still be running and its
        // result would not be Accepted.
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << c.what << ": Return did not choose";
        QStringList paths;
        for (const FolderItem& item : FileDialogBackend::ResultOf(*dialog).files)
            paths << item.NativePath();
        paths.sort();
        EXPECT_EQ(paths, c.chosen) << c.what;
    }
}

// A panel that may make folders makes them, and still renames and deletes nothing: not from its menu, not with
// the Delete key, not by editing a name in place.
TEST(FileDialogBackend, APanelThatMakesFoldersChangesNothingElse)
{
    TestSupport::TempDir dir;
    QDir(dir.path()).mkdir("keep");
    Request r = openRequest(false, true);
    r.canCreateDirectories = true;
    r.runForm = Request::RunForm::ForDirectory;
    r.runDirectory = FolderItem(dir.path());
    const auto dialog = FileDialogBackend::MakeDialog(r);
    // The option is set before the dialog is shown, since the button, actions and views looked up
    // below exist only in the toolkit's dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog); // the toolkit's dialog, whatever the desktop offers
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));
    dialog->show();
    auto* newFolder = dialog->findChild<QToolButton*>("newFolderButton");
    ASSERT_TRUE(newFolder);
    ASSERT_TRUE(waitFor([&] { return newFolder->isEnabled(); }));
    newFolder->click();
    // The two are the folder "keep" and the one just made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2) << "a new folder";

    // These are the object names Qt gives its own actions, so the lookup depends on the toolkit.
    // An action that is merely disabled would still be listed in the menu; it has to be hidden.
    for (const char* name : { "qt_rename_action", "qt_delete_action" }) {
        const auto* action = dialog->findChild<QAction*>(name);
        ASSERT_TRUE(action) << name;
        EXPECT_FALSE(action->isVisible()) << name;
    }
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitFor([&] { return files->index(dir.file("keep")).isValid(); }));
    // Only the view on show can take the focus and the key presses, so the hidden one and the
    // sidebar are passed over.
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || (view->objectName() != "listView" && view->objectName() != "treeView"))
            continue;
        // The folder is selected first, as otherwise the Delete and F2 keys would have nothing to
        // act on and the check would prove nothing.
        dialog->selectFile(dir.file("keep"));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_F2);
        EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    // Pending events are handled before looking, so that a deletion put off to the event loop
    // would show too.
    QApplication::processEvents();
    EXPECT_TRUE(QFileInfo(dir.file("keep")).isDir());
    dialog->reject();
}

// The details show every column whole once the folder has been read.
TEST(FileDialogBackend, NoColumnIsCutShort)
{
    TestSupport::TempDir dir;
    // The name is long so that the column has to be widened to fit it.
    QFile file(dir.file("a rather long name for a photograph taken on a summer evening.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Request r = openRequest(true, false, true);
    r.runForm = Request::RunForm::ForDirectory;
    r.runDirectory = FolderItem(dir.path());
    const auto dialog = FileDialogBackend::MakeDialog(r);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    auto* details = dialog->findChild<QTreeView*>("treeView");
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(details && files);
    // QFile::fileName() returns the path the file was opened with, here a full one, which is what
    // the model's index() looks up.
    const QModelIndex photo = files->index(file.fileName());
    ASSERT_TRUE(waitFor([&] { return photo.isValid() && files->rowCount(photo.parent()) == 1; }));
    const QFontMetrics metrics(details->font());
    // The columns are sized some time after the rows arrive, so the widths are polled until they
    // fit instead of being checked once.
    ASSERT_TRUE(waitFor([&] {
        for (int column = 0; column < files->columnCount(); ++column) {
            const QString text = files->index(file.fileName(), column).data().toString();
            // Only the name column draws an icon in front of its text, so it needs that much more
            // room.
            const int icon = column == 0 ? details->iconSize().width() : 0;
            if (details->header()->sectionSize(column) < metrics.horizontalAdvance(text) + icon)
                return false;
        }
        return true;
    })) << "a column narrower than its text";
    dialog->reject();
}
