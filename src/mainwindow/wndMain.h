#pragma once

#include "graphics/PictureVBK.h"
#include "mainwindow/ImageIntake.h"
#include "mainwindow/LivePreview.h"
#include "mainwindow/RowFileLookups.h"
#include "mainwindow/RunHandOver.h"
#include "mainwindow/wndMainMenuItems.h"
#include "mainwindow/wndMainPresetBinding.h"
#include "platform/FolderItem.h"
#include "ui/windows/WindowVBK.h"

#include <QList>
#include <QStringList>

#include <memory>

class DragItem;
class FoundItemVBK;
class Graphics;

// The main window: the source list, the live preview, the six settings pages of the current preset and the start
// of a run. Built hidden with every control and its handlers; ConfigureControls runs once before it is shown. The
// handlers are the window's; each concern's state and workers have an owner that the handlers call into (the intake:
// ImageIntake, the preview: LivePreview, the hand-over to a run: RunHandOver, the painted rows' files:
// RowFileLookups). The settings pages bound to the preset are a base of their own.
class wndMain : public WindowVBK, public wndMainPresetBinding, public wndMainMenuItems
{
    Q_OBJECT
public:
    wndMain();
    ~wndMain() override;

    // The window's content area: the controls' coordinate space, 650 x 600 at the design size.
    QWidget* Content() const { return m_contentArea; }

    // The visible main windows in the window list's order (front first).
    static QList<wndMain*> VisibleMainWindows();

    const ImageIntake& Intake() const { return m_intake; }
    const LivePreview& Preview() const { return m_preview; }
    const RunHandOver& RunStart() const { return m_runHandOver; }
    // Why the last preview render gave no picture, shown in the preview's place; empty otherwise.
    QString PreviewFailure() const;

    void ConfigureControls();
    void RemoveSelectedImages();
    void AddNewItem(const FolderItem& item);
    void KillPreviewThread();
    void RecreatePreview(bool force) override;
    void PickAddImages(bool folders);
    bool _FileChooseImages_Action();

    // Menu: runs this window's handler of an item ("FileChooseImages", then the window commands of the base).
    bool HandleMenuItem(const QString& itemName) override;

    // The divider beside the source list, drawn on the content area.
    void Event_Paint(Graphics& g);

    // --- Control event handlers -----------------------------------------------------------------------------------
    // Preview, dark bar, list and the strip under it.
    void cvsPreview_Paint(Graphics& g);
    void cvsPreview_DropObject(const QStringList& paths);
    void cvsBlackToolbar_Paint(Graphics& g);
    void btnActualSize_Action(int x, int y);
    void btnFitWithinView_Action(int x, int y);
    void cvsImageBigger_Open();
    void cvsImageSmaller_Open();
    void chkLivePreview_ValueChanged();
    void sldZoom_ValueChanged();
    void lstFiles_Change();
    PictureVBKRef lstFiles_GetCustomRowIcon(int row);
    bool lstFiles_DropObject(DragItem& obj);
    bool lstFiles_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    bool lstFiles_KeyDown(const QString& key);
    bool lstFiles_CellBackgroundPaint(Graphics& g, int row, int column);
    void cvsImagesAdd_AskForIcons();
    void cvsImagesAdd_Action(int x, int y);
    void cvsImagesRemove_AskForIcons();
    void cvsImagesRemove_Action(int x, int y);
    void cvsUtilityBarStart_AskForIcons();
    void cvsUtilityBarStart_Action(int x, int y);
    void tmrThreadCheckAdd_Action();
    void tmrThreadCheckPreview_Action();
    // Page switching.
    void panMain_Change();
    void cvsPageLayout_Action();
    void cvsPageFormat_Action();
    void cvsPageCrop_Action();
    void cvsPageColor_Action();
    void cvsPageEffects_Action();
    void cvsPageOther_Action();

protected:
    // The window's part of the menu-enable pass, after the base has enabled the window commands.
    void EnableMenuItems() override;
    void Close() override { Event_Close(); }
    void Resized() override;

private:
    void Layout();
    void AttachHandlers();
    void Event_Close();
    void ShowPage(int page);
    void FillPopupMenus();
    void ListFoundItems(const QList<std::shared_ptr<FoundItemVBK>>& items);
    void TellFilesNotAdded();
    void Process();
    void TellNoFiles();
    // The progress sheet over the rows listed now.
    void StartRun(const FolderItem& destination);

    QWidget* m_contentArea = nullptr;
    ImageIntake m_intake;
    LivePreview m_preview;
    RunHandOver m_runHandOver;
    RowFileLookups m_rowLookups;
};
