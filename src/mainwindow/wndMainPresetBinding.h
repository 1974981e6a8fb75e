#pragma once

#include "job/TWSettings.h"
#include "mainwindow/wndMainForm.h"

#include <QScopedValueRollback>
#include <QString>

#include <functional>

// The main window's six settings pages bound to the current preset (wndMain_Binding.cpp, wndMain_Scaling.cpp,
// wndMain_Rotation.cpp): filling the controls from the preset, and each control's handler writing its one field back.
// A new preview is the window's: the pages ask for it through RecreatePreview.
class wndMainPresetBinding : public wndMainForm
{
public:
    // The current preset that the pages show and edit: the store's own record.
    TWSettingsRef xPresetRef;

    bool AssigningValues() const { return assigning_values; }
    int AspectSourceWidth() const { return dAspectSourceWidth; }
    int AspectSourceHeight() const { return dAspectSourceHeight; }

    void LoadCurrentPreset();
    // The window renders the selected file again with the preset; force renders even with the live preview off.
    virtual void RecreatePreview(bool force) = 0;

    // Layout page.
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
    wndMainPresetBinding() = default;
    ~wndMainPresetBinding() = default;

    // Set while the window fills its controls: their change events then write nothing back.
    bool assigning_values = false;

private:
    void ShowValueLabels();
    void ScaleSideEdited(bool widthEdited);
    void ChooseSize(int width, int height);
    void EditPreset(const std::function<void(TWSettings&)>& write, bool changesPicture = true);

    // The size whose ratio the aspect lock keeps.
    int dAspectSourceWidth = 0;
    int dAspectSourceHeight = 0;
};
