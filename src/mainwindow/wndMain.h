#pragma once

#include "graphics/PictureVBK.h"
#include "mainwindow/ChangedRows.h"
#include "mainwindow/FilesNotAddedMessage.h"
#include "mainwindow/ImageIntake.h"
#include "mainwindow/LivePreview.h"
#include "mainwindow/PresetBinding.h"
#include "mainwindow/RowFileLookups.h"
#include "mainwindow/RunHandOver.h"
#include "mainwindow/wndMainForm.h"
#include "mainwindow/wndMainMenuItems.h"
#include "platform/FolderItem.h"
#include "ui/windows/WindowVBK.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class DragItem;
class FoundItemVBK;
class Graphics;

// The main window: the source list, the live preview, the six settings pages of the current preset and the start
// of a run. Built hidden with every control and its handlers; ConfigureControls runs once before it is shown. The
// window is its controls (wndMainForm), its menu bar's accessors (wndMainMenuItems) and the handlers of both; each
// concern's state and workers have an owner that the handlers call into: the intake ImageIntake, the preview
// LivePreview, the hand-over to a run RunHandOver, the current preset and its guard PresetBinding, the painted rows'
// files RowFileLookups, the rows of files changed since they were listed ChangedRows.
class wndMain : public WindowVBK, public wndMainForm, public wndMainMenuItems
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
    const PresetBinding& Binding() const { return m_binding; }
    // Why the last preview render gave no picture, shown in the preview's place; empty otherwise.
    QString PreviewFailure() const;

    void ConfigureControls();
    // Fills every settings control from the current preset (wndMain_Binding.cpp).
    void LoadCurrentPreset();
    void RemoveSelectedImages();
    void AddNewItem(const FolderItem& item);
    void KillPreviewThread();
    // Renders the selected file again with the preset; force renders even with the live preview off.
    void RecreatePreview(bool force);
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
    // The settings pages. Layout page.
    void popScalingUnits_Change();
    void chkScaleWidth_Action();
    void txtScaleWidth_TextChange();
    void btnSizePresets_Action();
    void chkScaleHeight_Action();
    void txtScaleHeight_TextChange();
    void chkAspectLock_Action();
    void chkChangeAngle_Action();
    void txtNewAngle_TextChange();
    bool txtNewAngle_KeyDown(const QString& key);
    void cvsNewAngle_Change();
    void chkFlipHorizontal_Action();
    void chkFlipVertical_Action();
    // Format page.
    void chkUseWebSafeFileNames_Action();
    void chkRenameEnabled_Action();
    void popRenamePrependage_Change();
    void txtRenameFileName_TextChange();
    void popRenameAppendage_Change();
    void popNewImageFormat_Change();
    void sldJPEGQualityUnchanged_ValueChanged();
    void chkGIFPreserveAnimationUnchanged_Action();
    void sldJPEGQuality_ValueChanged();
    void chkGIFPreserveAnimation_Action();
    // Crop page.
    void chkCrop_Action();
    void popCropMode_Change();
    void txtCropTop_TextChange();
    void txtCropLeft_TextChange();
    void txtCropRight_TextChange();
    void txtCropBottom_TextChange();
    // Color page.
    void cvsLevelsBrightness_ValueChanged();
    void cvsContrastLevel_ValueChanged();
    void cvsLevelsSaturation_ValueChanged();
    void chkChangeLevels_Action();
    void cvsLevelsHue_ValueChanged();
    void chkAutoLevel_Action();
    void chkInvert_Action();
    // Effects page.
    void chkApplySepia_Action();
    void cvsSepiaLevel_ValueChanged();
    void chkBlurWithRadius_Action();
    void txtBlurRadius_TextChange();
    void txtBlurSigma_TextChange();
    void chkSharpen_Action();
    void txtSharpenRadius_TextChange();
    void txtSharpenSigma_TextChange();
    // Other page.
    void radTransparencyMode_Action(int index);
    void cvsBackgroundColor_ColorChanged();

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
    void ShowValueLabels();
    void ScaleSideEdited(bool widthEdited);
    void ChooseSize(int width, int height);
    // The edit rule: unless the window is filling its controls, write the one field, save the store and, for a field
    // that changes the picture, ask for a new preview.
    void EditPreset(const std::function<void(TWSettings&)>& write, bool changesPicture = true);
    void ListFoundItems(const QList<std::shared_ptr<FoundItemVBK>>& items);
    void TellFilesNotAdded();
    void Process();
    void TellNoFiles();
    // The progress sheet over the rows listed now.
    void StartRun(const FolderItem& destination);

    QWidget* m_contentArea = nullptr;
    ImageIntake m_intake;
    FilesNotAddedMessage::Shown m_notAddedMessage;
    LivePreview m_preview;
    PresetBinding m_binding;
    RunHandOver m_runHandOver;
    RowFileLookups m_rowLookups;
    ChangedRows m_changedRows;
    // Puts the item made of a changed file in the place of the listed one, where it is still listed.
    void ReplaceRowItem(const std::shared_ptr<FoundItemVBK>& listed, const std::shared_ptr<FoundItemVBK>& made);
};
