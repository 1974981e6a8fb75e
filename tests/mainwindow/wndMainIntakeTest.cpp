#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "job/ThreadAddItem.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/SourceRow.h"
#include "shell/MsgBoxWindow.h"
#include "support/gui/GuiSeams.h"
#include "support/TestSupport.h"
#include "ui/controls/list/DragItem.h"
#include "ui/controls/ModernSidebarButtonVBK.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

using namespace SourceImages;

namespace {

using Intake = MainWindowFixture;

QList<wndMsgBox*> messageBoxes()
{
    QList<wndMsgBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<wndMsgBox*>(w))
            boxes << box;
    return boxes;
}

// What the intake's messages told (each header and text, a blank line between), the boxes then closed.
QStringList toldAndClosed()
{
    QStringList told;
    for (wndMsgBox* box : messageBoxes()) {
        told << box->ctnMsgBox->lblHeader->text() + QStringLiteral("\n\n") + box->ctnMsgBox->lblDescription->text();
        delete box;
    }
    return told;
}

QStringList listedNames(wndMain* window)
{
    QStringList names;
    for (int row = 0; row < window->lstFiles()->ListCount(); ++row)
        names << QFileInfo(SourceRow::Item(window->lstFiles()->RowTag(row))->Item->GetFile().NativePath()).fileName();
    return names;
}

} // namespace

// A folder with images, a text file, an empty file and a subfolder: one row per image, none for the rest; the wheel
// turns while the thread works and the scheduler stops itself once it has ended.
TEST_F(Intake, DroppedFolderListsItsImagesAndStopsTheScheduler)
{
    QTemporaryDir dir;
    QDir folder(dir.path());
    folder.mkdir(QStringLiteral("sub"));
    for (int i = 0; i < 12; ++i)
        WritePng(folder, QStringLiteral("img%1.png").arg(i, 2, 10, QLatin1Char('0')));
    WritePng(QDir(folder.filePath(QStringLiteral("sub"))), QStringLiteral("deep.png"));
    WriteText(folder.filePath(QStringLiteral("notes.png")), "not a picture");
    WriteText(folder.filePath(QStringLiteral("empty.jpg")), "");

    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject({ dir.path(), dir.path() + QStringLiteral("/gone.png"), QString() });
    EXPECT_EQ(window->Intake().xThreadAddItems().size(), 1); // the vanished file and the empty entry are skipped
    EXPECT_TRUE(window->arwBusy()->isVisibleTo(window));
    EXPECT_TRUE(window->tmrThreadCheckAdd()->isActive());
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_FALSE(window->arwBusy()->isVisibleTo(window));
    EXPECT_EQ(window->lstFiles()->ListCount(), 13);
    const auto item = SourceRow::Item(window->lstFiles()->RowTag(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Width, 64);
    EXPECT_EQ(item->Height, 32);
    EXPECT_TRUE(item->Preview);

    // The intake tells of the files that look like pictures and are not.
    const QString damaged = QStringLiteral("These files are damaged, not in a format that can be read, or larger than "
                                           "50 MB:");
    EXPECT_EQ(toldAndClosed(), QStringList { QStringLiteral("2 files could not be added.\n\n") + damaged });

    // The same folder again, one of its files and the folder through a symbolic link: every file is listed already,
    // so no row is added, and the one message once the intake is idle says so.
    const QString link = dir.path() + QStringLiteral("-link");
    ASSERT_TRUE(QFile::link(dir.path(), link));
    DragItem drag({ FolderItem(dir.path()), FolderItem(folder.filePath(QStringLiteral("img03.png"))) }, 0, 0);
    EXPECT_TRUE(window->lstFiles_DropObject(drag));
    window->cvsPreview_DropObject({ link });
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(listedNames(window).size(), 13);
    EXPECT_EQ(toldAndClosed(),
        QStringList {
            QStringLiteral("2 files could not be added.\n\n13 other files were already in the list.\n\n") + damaged })
        << "a file is told once, however many of the items given name it";
    QFile::remove(link);
}

// Files whose names are not UTF-8 cannot be opened, and files that look like pictures may be damaged. However they
// came (in a dropped folder, dropped themselves, or given by the application object from the command line or a later
// launch), one message names them once the intake is idle, each once, so the list never looks complete when it is
// not. Files that plainly are no pictures are left out without a word.
TEST_F(Intake, FilesThatCannotBeAddedAreToldInOneMessage)
{
    const TestSupport::TempDir dir; // removes the file whose name is not UTF-8 too
    QDir folder(dir.path());
    WritePng(folder, QStringLiteral("good.png"));
    const QByteArray bad = QFile::encodeName(dir.path()) + "/caf\xE9.png"; // Latin-1, not UTF-8
    ASSERT_EQ(
        ::rename(QFile::encodeName(WritePng(folder, QStringLiteral("scratch.png"))).constData(), bad.constData()), 0);
    const QString shown = QFile::decodeName(bad);
    WriteText(folder.filePath(QStringLiteral("damaged.jpg")), "\xFF\xD8\xFF\xE0 cut short");
    WriteText(folder.filePath(QStringLiteral("notes.txt")), "not a picture");

    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject({ dir.path(), shown });
    window->AddNewItem(FolderItem(shown));
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(listedNames(window), QStringList { "good.png" });
    const QList<wndMsgBox*> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    Track(boxes[0]);
    ccMsgBox* pane = boxes[0]->ctnMsgBox;
    EXPECT_EQ(pane->lblHeader->text(), QStringLiteral("2 files could not be added."));
    EXPECT_EQ(pane->lblDescription->text(),
        QStringLiteral("These files are damaged, not in a format that can be read, or larger than 50 MB: the first 1 "
                       "below.\n\nNames that are not valid UTF-8 cannot be opened. Rename these files, then add them "
                       "again: the last 1 below."));
    ASSERT_TRUE(pane->HasDetails());
    const QString names = pane->Details()->toPlainText();
    EXPECT_EQ(names.count(shown), 1);
    EXPECT_TRUE(names.split(u'\n').first().endsWith(QStringLiteral("/damaged.jpg"))) << "the pictures come first";
    EXPECT_FALSE(names.contains(QStringLiteral("notes.txt")));
}

// A file is listed once, however it comes again: itself after its folder, its folder after itself, through a link;
// once the intake is idle, its one message says how many were listed already, also when that was all of them. A file
// whose row was removed is listed again.
TEST_F(Intake, AFileIsListedOnceHoweverOftenItIsAdded)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkdir(QStringLiteral("photos"));
    const QDir photos(root.filePath(QStringLiteral("photos")));
    QStringList names;
    for (int i = 0; i < 6; ++i)
        names << QFileInfo(WritePng(photos, QStringLiteral("p%1.png").arg(i))).fileName();
    const QString link = root.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(photos.filePath(names[2]), link));
    const QString once = QStringLiteral("\n\nA file is listed only once, however often it is added.");
    wndMain* window = NewMainWindow();
    SidebarListbox* list = window->lstFiles();

    struct Step
    {
        const char* what;
        QStringList given;
        int rows;
        QString told;
    };
    const Step steps[] = {
        { "a file", { photos.filePath(names[1]) }, 1, QString() },
        { "its folder", { photos.path() }, 6, QStringLiteral("1 file was already in the list.") + once },
        { "a file in it", { photos.filePath(names[4]) }, 6, QStringLiteral("1 file was already in the list.") + once },
        { "the folder", { photos.path() }, 6, QStringLiteral("6 files were already in the list.") + once },
        { "a link to a file in it", { link }, 6, QStringLiteral("1 file was already in the list.") + once },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        window->cvsPreview_DropObject(step.given);
        ASSERT_TRUE(WaitForIntake(window));
        EXPECT_EQ(list->ListCount(), step.rows);
        EXPECT_EQ(toldAndClosed(), step.told.isEmpty() ? QStringList() : QStringList { step.told });
    }
    QStringList listed = listedNames(window);
    listed.sort();
    EXPECT_EQ(listed, names);

    for (int row : { 0, 3 })
        list->Selected(row, true);
    window->RemoveSelectedImages();
    ASSERT_EQ(list->ListCount(), 4);
    window->cvsPreview_DropObject({ photos.path() });
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(list->ListCount(), 6) << "removed files are not listed again";
    EXPECT_EQ(toldAndClosed(), QStringList { QStringLiteral("4 files were already in the list.") + once });
    listed = listedNames(window);
    listed.sort();
    EXPECT_EQ(listed, names);
}

// The rows of one drop come in the order given, a folder's files in its walk's order, however fast each intake
// thread is: here the single files are read long before the folders, and the two folders side by side.
TEST_F(Intake, RowsKeepTheOrderGivenWhicheverThreadFinishesFirst)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    QStringList given;
    QStringList expected;
    for (const QString& folder : { QStringLiteral("first"), QStringLiteral("second") }) {
        root.mkdir(folder);
        for (int i = 0; i < 30; ++i) {
            const QString name = folder + QStringLiteral("-%1.png").arg(i, 2, 10, QLatin1Char('0'));
            WritePng(QDir(root.filePath(folder)), name, 400, 300);
            expected << name;
        }
        given << root.filePath(folder);
        const QString single = folder + QStringLiteral("-single.png");
        given << WritePng(root, single);
        expected << single;
    }
    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject(given);
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(listedNames(window).join(u' ').toStdString(), expected.join(u' ').toStdString());
}

TEST_F(Intake, AtMostFourThreadsRunAndTheOldestStartFirst)
{
    QTemporaryDir dir;
    wndMain* window = NewMainWindow();
    for (int i = 0; i < 10; ++i) {
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("f%1").arg(i));
        QDir().mkdir(folder);
        WritePng(QDir(folder), QStringLiteral("f%1.png").arg(i));
        window->AddNewItem(FolderItem(folder));
    }
    const QList<std::shared_ptr<ThreadAddItem>> workers = window->Intake().xThreadAddItems();
    window->tmrThreadCheckAdd()->stop();
    window->tmrThreadCheckAdd_Action();
    for (int i = 0; i < workers.size(); ++i)
        EXPECT_EQ(workers[i]->Fresh() && workers[i]->State() == ThreadVBK::NotRunning, i >= 4) << i;
    window->tmrThreadCheckAdd()->start();
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(window->lstFiles()->ListCount(), 10);
}

// Many items given at once, 60 folders and 200 files: a folder is a thread of its own, the files one by one are one
// walk, as their folder would be. A visit of the scheduler reads the state of the threads that run, at most four,
// never of those that wait behind them, so the intake's bookkeeping grows with the items, not with their square; the
// rows keep the order given.
TEST_F(Intake, AVisitOfTheSchedulerCostsWhatRunsNotWhatWaits)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    QStringList given;
    QStringList expected;
    for (int i = 59; i >= 0; --i) { // given against the order of their names
        const QString folder = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        root.mkdir(folder);
        WritePng(QDir(root.filePath(folder)), folder + QStringLiteral(".png"));
        given << root.filePath(folder);
        expected << folder + QStringLiteral(".png");
    }
    for (int i = 199; i >= 0; --i) {
        const QString name = QStringLiteral("s%1.png").arg(i, 3, 10, QLatin1Char('0'));
        given << WritePng(root, name, 8, 8);
        expected << name;
    }
    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject(given);
    EXPECT_EQ(window->Intake().xThreadAddItems().size(), 61);
    window->tmrThreadCheckAdd()->stop(); // the test visits by hand
    qint64 most = 0;
    ASSERT_TRUE(GuiTestKit::WaitFor([&] {
        const qint64 before = window->Intake().StateReads();
        window->tmrThreadCheckAdd_Action();
        most = std::max(most, window->Intake().StateReads() - before);
        return window->Intake().IsIdle();
    }));
    EXPECT_LE(most, 4) << "a visit reads the state of threads that wait";
    EXPECT_EQ(listedNames(window).join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// A drop of thousands of files: its own turn of the event loop places a few thousand of them, the scheduler's visits
// the rest, so that the window is not held up; the rows still come in the order given, a folder among them too.
TEST_F(Intake, AHugeDropIsPlacedAFewThousandATurnInTheOrderGiven)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString first = WritePng(root, QStringLiteral("h0000.png"), 8, 8);
    QStringList given;
    QStringList expected;
    for (int i = 4999; i >= 0; --i) { // given against the order of their names
        const QString name = QStringLiteral("h%1.png").arg(i, 4, 10, QLatin1Char('0'));
        if (i > 0) {
            ASSERT_EQ(
                ::link(QFile::encodeName(first).constData(), QFile::encodeName(root.filePath(name)).constData()), 0);
        }
        given << root.filePath(name);
        expected << name;
        if (i == 2500) {
            root.mkdir(QStringLiteral("among"));
            WritePng(QDir(root.filePath(QStringLiteral("among"))), QStringLiteral("among.png"));
            given << root.filePath(QStringLiteral("among"));
            expected << QStringLiteral("among.png");
        }
    }
    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject(given);
    qsizetype placed = 0;
    for (const std::shared_ptr<ThreadAddItem>& worker : window->Intake().xThreadAddItems())
        placed += 1 + worker->GivenWith.size();
    EXPECT_LT(placed, given.size()) << "the drop's own turn placed every item";
    ASSERT_TRUE(WaitForIntake(window));
    const QStringList listed = listedNames(window);
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_TRUE(listed == expected) << "the rows are not in the order given";
}

TEST_F(Intake, ChoosingOffersFilesOrFoldersAndACancelAddsNothing)
{
    QTemporaryDir dir;
    const QString file = WritePng(QDir(dir.path()), QStringLiteral("a.png"));
    wndMain* window = NewMainWindow();
    GuiTestKit::FilePanels panels;
    GuiTestKit::PopupMenus menus(QStringLiteral("Choose Folder..."));
    window->cvsImagesAdd_Action(0, 0);
    ASSERT_EQ(panels.Requests().size(), 1);
    EXPECT_TRUE(panels.Requests()[0].canChooseDirectories);
    EXPECT_FALSE(panels.Requests()[0].canChooseFiles);
    EXPECT_TRUE(panels.Requests()[0].allowsMultipleSelection);
    EXPECT_EQ(menus.Shown().value(0), (QStringList { "Choose Folder...", "Choose Files..." }));
    EXPECT_TRUE(window->Intake().xThreadAddItems().isEmpty());

    panels.Answer({ 1, { FolderItem(file) } });
    EXPECT_TRUE(window->_FileChooseImages_Action());
    EXPECT_FALSE(panels.Requests()[1].canChooseDirectories);
    EXPECT_TRUE(panels.Requests()[1].canChooseFiles);
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(listedNames(window), QStringList { "a.png" });
}

TEST_F(Intake, RemovingTakesTheSelectedRowsAndTheDeleteKeysAlwaysAnswer)
{
    QTemporaryDir dir;
    wndMain* window = NewMainWindow();
    for (int i = 0; i < 5; ++i)
        window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QStringLiteral("r%1.png").arg(i))));
    ASSERT_TRUE(WaitForIntake(window));
    QStringList names = listedNames(window);
    ASSERT_EQ(names.size(), 5);
    SidebarListbox* list = window->lstFiles();

    EXPECT_TRUE(window->lstFiles_KeyDown(QString(QChar(8))));
    EXPECT_EQ(list->ListCount(), 5);
    EXPECT_FALSE(window->lstFiles_KeyDown(QStringLiteral("a")));

    list->ListIndex(0);
    for (int row : { 2, 3 })
        list->Selected(row, true);
    EXPECT_TRUE(window->cvsImagesRemove()->isEnabled());
    EXPECT_TRUE(window->lstFiles_KeyDown(QString(QChar(127))));
    EXPECT_EQ(listedNames(window), (QStringList { names[1], names[4] }));

    // A removed file can be added again.
    window->AddNewItem(FolderItem(dir.filePath(names[0])));
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(list->ListCount(), 3);
}

// Closed while a walk holds a batch for the window: the walk ends with the close, and a tick of the scheduler that
// was already on its way hands nothing over.
TEST_F(Intake, ClosingWhileThreadsWorkAddsNoFurtherRows)
{
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i)
        WritePng(QDir(dir.path()), QStringLiteral("c%1.png").arg(i));
    wndMain* window = NewMainWindow();
    window->AddNewItem(FolderItem(dir.path()));
    window->tmrThreadCheckAdd()->stop(); // the test ticks by hand
    window->tmrThreadCheckAdd_Action();
    ASSERT_EQ(window->Intake().xThreadAddItems().size(), 1);
    const std::shared_ptr<ThreadAddItem> walk = window->Intake().xThreadAddItems().front();
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return walk->WaitsForOwner(); }, TestSupport::kHangGuardMs));
    ASSERT_FALSE(walk->FoundItems.isEmpty());
    window->close();
    EXPECT_EQ(walk->State(), ThreadVBK::NotRunning);
    EXPECT_TRUE(window->Intake().xThreadAddItems().isEmpty());
    EXPECT_FALSE(window->tmrThreadCheckAdd()->isActive());
    window->tmrThreadCheckAdd_Action();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->lstFiles()->ListCount(), 0);
}
