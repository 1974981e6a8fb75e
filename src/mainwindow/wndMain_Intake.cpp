#include "mainwindow/wndMain.h"

#include "files/FolderItemExtension_Panels.h"
#include "files/SmartFolderItemVBK.h"
#include "foundation/WorkerWake.h"
#include "job/FoundItemVBK.h"
#include "job/ImageFileTypes.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/SourceRow.h"
#include "ui/controls/list/DragItem.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/windows/MenuPopup.h"

#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {

// The intake's threads bring its scheduler's next visit forward; the wheel turns and the scheduler runs.
void startIntake(wndMain* window, ImageIntake& intake)
{
    intake.SetOwnerWake(
        WorkerWake::TimerTick(window->tmrThreadCheckAdd(), [window] { window->tmrThreadCheckAdd_Action(); }));
    window->arwBusy()->setVisible(true);
    window->tmrThreadCheckAdd()->start();
}

} // namespace

void wndMain::AddNewItem(const FolderItem& item)
{
    startIntake(this, m_intake);
    m_intake.Add(item);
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
    options.Window = this;
    if (!foldersOnly) {
        options.FilterExtensions = { ImageFileTypes::Images() };
        options.AllowOtherFileTypes = true;
    }
    for (const FolderItem& chosen : FolderItemExtension::GetOpenMasterDialogVBK(options))
        AddNewItem(chosen);
}

// A file whose row goes may be added again.
void wndMain::RemoveSelectedImages()
{
    SidebarListbox* list = lstFiles();
    QList<std::shared_ptr<FoundItemVBK>> removed;
    for (int row = list->ListCount() - 1; row >= 0; --row) {
        if (list->Selected(row)) {
            removed.append(SourceRow::Item(list->RowTag(row)));
            list->RemoveRow(row);
        }
    }
    m_intake.Unlisted(removed);
}

bool wndMain::lstFiles_DropObject(DragItem& obj)
{
    QStringList paths;
    for (const FolderItem& file : obj.Files())
        paths.append(file.NativePath());
    cvsPreview_DropObject(paths);
    return true;
}

// Text, pictures and files that are gone by now are skipped without a word (the intake looks, a few thousand a turn
// of the event loop, so that a drop of 50,000 files holds nothing up). A file whose name is not UTF-8 seems gone too;
// its intake tells the user instead.
void wndMain::cvsPreview_DropObject(const QStringList& paths)
{
    if (std::all_of(paths.begin(), paths.end(), [](const QString& path) { return path.isEmpty(); }))
        return;
    startIntake(this, m_intake);
    for (const QString& path : paths)
        if (!path.isEmpty())
            m_intake.Add(FolderItem(path), ImageIntake::Given::Dropped);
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

// The scheduler of the intake threads (see ImageIntake): what they hand over becomes rows; once the last thread has
// gone the wheel stops.
void wndMain::tmrThreadCheckAdd_Action()
{
    m_intake.Tick([this](const QList<std::shared_ptr<FoundItemVBK>>& items) { ListFoundItems(items); });
    if (m_intake.IsIdle()) {
        tmrThreadCheckAdd()->stop();
        arwBusy()->setVisible(false);
        TellFilesNotAdded();
        // A start asked for while files were still being read goes on now that they are all listed.
        m_runHandOver.IntakeIdle();
    }
}

// The batch must not look complete when files the user gave are missing from it: once the intake is idle, one
// message names the files that look like pictures but could not be added, and those that could not be opened for
// their names, and says how many were in the list already (else a drop of what is listed would do nothing, without a
// word). Intakes close together tell it all in the one message.
void wndMain::TellFilesNotAdded()
{
    m_notAddedMessage.Tell(m_intake.TakeNotAdded(), this);
}

// One batch of rows, none of a file listed already (the intake has left those out). A row's text is the file's name,
// which type-ahead matches; the row draws itself from its item.
void wndMain::ListFoundItems(const QList<std::shared_ptr<FoundItemVBK>>& items)
{
    SidebarListbox* list = lstFiles();
    list->setUpdatesEnabled(false);
    for (const std::shared_ptr<FoundItemVBK>& item : items) {
        const QString name = item->Item ? item->Item->GetLastFound().displayName : QString();
        list->AddRowSmartVBK(name, false, SourceRow::Tag(item), item->Preview, 0);
    }
    list->setUpdatesEnabled(true);
}
