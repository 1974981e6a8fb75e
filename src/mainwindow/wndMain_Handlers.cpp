/*
 * Gives events of the main window's controls, and a few methods that other code calls directly,
 * bodies that read and change nothing. Control that arrives here returns at once, so no order of
 * calls matters. Handlers with a result answer with a constant: false from those that return bool,
 * a null reference from the one that returns a picture.
 */
#include "mainwindow/wndMain.h"

// The handlers of intake, the list rows, the preview, the run and the settings binding. Their work comes with
// those features; until then each one does nothing, so the form can be used and shown.

void wndMain::cvsPreview_Paint(Graphics&) { }
void wndMain::cvsPreview_DropObject(const QStringList&) { }
void wndMain::btnActualSize_Action(int, int) { }
void wndMain::btnFitWithinView_Action(int, int) { }
void wndMain::sldZoom_ValueChanged() { }
void wndMain::lstFiles_Change() { }
// Null for every row: no row gets a picture from here.
PictureVBKRef wndMain::lstFiles_GetCustomRowIcon(int) { return nullptr; }
bool wndMain::lstFiles_DropObject(DragItem&) { return false; }
// The Graphics object is left untouched and the answer is false for every cell, so nothing is
// drawn here.
bool wndMain::lstFiles_CellTextPaint(Graphics&, int, int, int, int) { return false; }
bool wndMain::lstFiles_KeyDown(const QString&) { return false; }
void wndMain::cvsImagesAdd_Action(int, int) { }
void wndMain::cvsImagesRemove_Action(int, int) { }
void wndMain::cvsUtilityBarStart_Action(int, int) { }
void wndMain::tmrThreadCheckAdd_Action() { }
void wndMain::tmrThreadCheckPreview_Action() { }

void wndMain::RemoveSelectedImages() { }
void wndMain::AddNewItem(const FolderItem&) { }
// chkLivePreview_ValueChanged calls this with true between setting the status label and storing
// the preference; the empty body lets it go straight on to the storing.
void wndMain::RecreatePreview(bool) { }
void wndMain::PickAddImages(bool) { }

void wndMain::popScalingUnits_Change() { }
void wndMain::chkScaleWidth_Action() { }
void wndMain::txtScaleWidth_TextChange() { }
void wndMain::btnSizePresets_Action() { }
void wndMain::chkScaleHeight_Action() { }
void wndMain::txtScaleHeight_TextChange() { }
void wndMain::chkAspectLock_Action() { }
void wndMain::chkChangeAngle_Action() { }
void wndMain::txtNewAngle_TextChange() { }
// False for each key, whatever the text; no character is filtered here.
bool wndMain::txtNewAngle_KeyDown(const QString&) { return false; }
void wndMain::cvsNewAngle_Change() { }
void wndMain::chkFlipHorizontal_Action() { }
void wndMain::chkFlipVertical_Action() { }

void wndMain::chkUseWebSafeFileNames_Action() { }
void wndMain::chkRenameEnabled_Action() { }
void wndMain::popRenamePrependage_Change() { }
void wndMain::txtRenameFileName_TextChange() { }
void wndMain::popRenameAppendage_Change() { }
void wndMain::popNewImageFormat_Change() { }
// The "Unchanged" slider and check box sit on format page 0 and have handlers apart from those of
// their counterparts on format pages 1 and 2.
void wndMain::sldJPEGQualityUnchanged_ValueChanged() { }
void wndMain::chkGIFPreserveAnimationUnchanged_Action() { }
void wndMain::sldJPEGQuality_ValueChanged() { }
void wndMain::chkGIFPreserveAnimation_Action() { }

void wndMain::chkCrop_Action() { }
void wndMain::popCropMode_Change() { }
void wndMain::txtCropTop_TextChange() { }
void wndMain::txtCropLeft_TextChange() { }
void wndMain::txtCropRight_TextChange() { }
void wndMain::txtCropBottom_TextChange() { }

void wndMain::cvsLevelsBrightness_ValueChanged() { }
void wndMain::cvsContrastLevel_ValueChanged() { }
void wndMain::cvsLevelsSaturation_ValueChanged() { }
void wndMain::chkChangeLevels_Action() { }
void wndMain::cvsLevelsHue_ValueChanged() { }
void wndMain::chkAutoLevel_Action() { }
void wndMain::chkInvert_Action() { }

void wndMain::chkApplySepia_Action() { }
void wndMain::cvsSepiaLevel_ValueChanged() { }
void wndMain::chkBlurWithRadius_Action() { }
void wndMain::txtBlurRadius_TextChange() { }
void wndMain::txtBlurSigma_TextChange() { }
void wndMain::chkSharpen_Action() { }
void wndMain::txtSharpenRadius_TextChange() { }
void wndMain::txtSharpenSigma_TextChange() { }

// One handler with an int, where the form makes four such radio buttons, with the indexes 0 to 3.
void wndMain::radTransparencyMode_Action(int) { }
void wndMain::cvsBackgroundColor_ColorChanged() { }
