#include "mainwindow/wndMain.h"

#include "files/FolderItemExtension_Panels.h"
#include "foundation/WorkerWake.h"
#include "job/FoundItemVBK.h"
#include "job/ThreadAddItem.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/SourceRow.h"
#include "shell/CoreApplication_MsgBox.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/list/DragItem.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/windows/MenuPopup.h"

#include <QMenu>
#include <QTimer>

namespace {

constexpr int kMaxRunningIntake = 4;

} // namespace

void wndMain::AddNewItem(const FolderItem& item)
{
    xThreadAddItems.append(ThreadAddItem::SetUp(item));
    xThreadAddItems.last()->SetOwnerWake(WorkerWake::TimerTick(tmrThreadCheckAdd()));
    arwBusy()->setVisible(true);
    tmrThreadCheckAdd()->start();
}

void wndMain::PickAddImages(bool foldersOnly)
{
    FolderDialogOptionsVBK options;
    options.AllowFileSelection = !foldersOnly;
    options.AllowFolderSelection = foldersOnly;
    options.AllowMultipleSelection = true;
    options.AllowOpeningPackages = false;
    options.ShowInvisibleFiles = false;
    options.Title = QStringLiteral("Choose images...");
    for (const FolderItem& chosen : FolderItemExtension::GetOpenMasterDialogVBK(options))
        AddNewItem(chosen);
}

void wndMain::RemoveSelectedImages()
{
    SidebarListbox* list = lstFiles();
    for (int row = list->ListCount() - 1; row >= 0; --row) {
        if (list->Selected(row))
            list->RemoveRow(row);
    }
}

bool wndMain::lstFiles_DropObject(DragItem& obj)
{
    QStringList paths;
    for (const FolderItem& file : obj.Files())
        paths.append(file.NativePath());
    cvsPreview_DropObject(paths);
    return true;
}

// Text, pictures and files that are gone by now are skipped without a word. A file whose name is not UTF-8 seems
// gone too; its intake tells the user instead.
void wndMain::cvsPreview_DropObject(const QStringList& paths)
{
    for (const QString& path : paths) {
        const FolderItem item(path);
        if (!path.isEmpty() && (item.Exists() || ThreadAddItem::NameIsNotUtf8(item)))
            AddNewItem(item);
    }
}

void wndMain::cvsImagesAdd_Action(int, int)
{
    QMenu menu;
    QAction* folders = menu.addAction(QStringLiteral("Choose Folder..."));
    QAction* files = menu.addAction(QStringLiteral("Choose Files..."));
    QWidget* button = cvsImagesAdd();
    const QAction* chosen = MenuPopup::Exec(&menu, button->mapToGlobal(QPoint(0, button->height())));
    if (chosen == folders)
        PickAddImages(true);
    else if (chosen == files)
        PickAddImages(false);
}

void wndMain::cvsImagesRemove_Action(int, int)
{
    RemoveSelectedImages();
}

bool wndMain::lstFiles_KeyDown(const QString& key)
{
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code != 8 && code != 127)
        return false;
    cvsImagesRemove()->Push();
    return true;
}

void wndMain::lstFiles_Change()
{
    cvsImagesRemove()->setEnabled(lstFiles()->SelCount() > 0);
    RecreatePreview(true);
}

// The scheduler of the intake threads: starts queued ones oldest first while fewer than four run, takes what the
// waiting ones hand over into the list and drops the ended ones.
void wndMain::tmrThreadCheckAdd_Action()
{
    int running = 0;
    for (const auto& worker : std::as_const(xThreadAddItems))
        running += worker->State() == ThreadVBK::Running ? 1 : 0;
    for (const auto& worker : std::as_const(xThreadAddItems)) {
        if (running >= kMaxRunningIntake)
            break;
        if (worker->State() == ThreadVBK::NotRunning && worker->Fresh()) {
            worker->Run();
            ++running;
        }
    }
    for (qsizetype i = xThreadAddItems.size() - 1; i >= 0; --i) {
        ThreadAddItem& worker = *xThreadAddItems[i];
        const int state = worker.State();
        if (state == ThreadVBK::NotRunning && !worker.Fresh()) {
            m_unreadableNames += worker.UnreadableNames;
            xThreadAddItems.removeAt(i);
        } else if (worker.WaitsForOwner() && worker.SuspendReason() == -1) {
            TakeFoundItems(worker);
            worker.SetSuspendReasonFinished(true);
            worker.Resume();
        }
    }
    if (xThreadAddItems.isEmpty()) {
        tmrThreadCheckAdd()->stop();
        arwBusy()->setVisible(false);
        TellUnreadableNames();
    }
}

// The batch must not look complete when files the user gave are missing from it: once the intake is idle, one
// message names the files that could not be opened for their names.
void wndMain::TellUnreadableNames()
{
    if (m_unreadableNames.isEmpty())
        return;
    constexpr qsizetype kNamesShown = 10;
    const qsizetype count = m_unreadableNames.size();
    QString message = count == 1 ? QStringLiteral("1 file could not be added.")
                                 : QStringLiteral("%1 files could not be added.").arg(count);
    message += QStringLiteral("\n\nNames that are not valid UTF-8 cannot be opened. Rename these files, then add them "
                              "again:\n")
        + m_unreadableNames.mid(0, kNamesShown).join(u'\n');
    if (count > kNamesShown)
        message += QStringLiteral("\nand %1 more.").arg(count - kNamesShown);
    m_unreadableNames.clear();
    CoreApplication::MsgBoxVBK(message, false, false, false, this);
}

// One batch of rows. They are not compared with the rows already listed: a file added again is a second row, and
// the run's question about a taken output name deals with it.
void wndMain::TakeFoundItems(ThreadAddItem& worker)
{
    SidebarListbox* list = lstFiles();
    list->setUpdatesEnabled(false);
    for (const std::shared_ptr<FoundItemVBK>& item : std::as_const(worker.FoundItems))
        list->AddRowSmartVBK(QString(), false, SourceRow::Tag(item), item->Preview, 0);
    worker.FoundItems.clear();
    list->setUpdatesEnabled(true);
}
