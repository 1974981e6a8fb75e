/*
 * Carries settings between the current preset and the main window's controls, in both directions.
 * LoadCurrentPreset copies the preset into the controls, brings the value labels up to date and
 * asks for a preview. The handlers go the other way: each reads its control, adjusts what depends
 * on it, such as a label, an enabled state or a page, and passes a small write function to
 * EditPreset. That method hands the write to m_binding and asks for a new preview when the edit is
 * reported as made and concerns the picture.
 */
#include "mainwindow/wndMain.h"

#include "mainwindow/FieldNumber.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

QString percentText(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

// The slider's 180 is shown as zero, so the label reads as a signed turn: 180 gives 0°, 270 gives
// 90° and 0 gives -180°. Only the label is shifted; the preset keeps the slider's own value.
QString hueText(int value)
{
    return QString::number(value - 180) + QChar(0x00B0);
}

// The value is the number stored in the preset, which the Change handlers take from a row's tag,
// not from its position. Only the image format is selected with fallbackByTag off.
void select(PopupMenuVBK* popup, qint32 value, bool fallbackByTag)
{
    popup->SetPopupSelectionVBK(value, true, 0, fallbackByTag);
}

// The list may mix control classes, as each pointer converts to QWidget*. Null is not allowed:
// every entry is dereferenced.
void enable(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* control : controls)
        control->setEnabled(on);
}

} // namespace

// Fills every control from the current preset. The controls raise their change events as they are assigned, so the
// handlers set the labels, enabled states and the format page; the guard keeps them from writing back.
void wndMain::LoadCurrentPreset()
{
    // A local copy, so handlers that run while the controls are being filled cannot alter the
    // values still to be assigned.
    const TWSettings p = m_binding.Load();
    // Must exist before the first assignment and needs its name: an unnamed temporary would end on
    // this line. It lasts until the function returns, so it also covers the preview request.
    const auto guard = m_binding.Assigning();
    select(popScalingUnits(), p.ScaleMode, true);
    chkScaleHeight()->setChecked(p.ScaleHeightEnabled);
    chkScaleWidth()->setChecked(p.ScaleWidthEnabled);
    txtScaleWidth()->setText(QString::number(p.ScaleNewWidth));
    txtScaleHeight()->setText(QString::number(p.ScaleNewHeight));
    chkAspectLock()->setChecked(p.AspectLock);
    chkChangeAngle()->setChecked(p.OrientationRotationAngleEnabled);
    txtNewAngle()->setText(QString::number(p.OrientationRotationAngle));
    cvsNewAngle()->Angle(p.OrientationRotationAngle);
    chkFlipHorizontal()->setChecked(p.OrientationFlipHoriz);
    chkFlipVertical()->setChecked(p.OrientationFlipVert);
    chkUseWebSafeFileNames()->setChecked(p.UseWebSafeFileNames);
    chkRenameEnabled()->setChecked(p.RenameEnabled);
    txtRenameFileName()->setText(p.RenameFileName);
    select(popRenamePrependage(), p.RenamePrependage, true);
    select(popRenameAppendage(), p.RenameAppendage, true);
    select(popNewImageFormat(), p.NewFormatKind, false);
    chkGIFPreserveAnimation()->setChecked(p.NewFormatGIFGIFAnimations);
    chkGIFPreserveAnimationUnchanged()->setChecked(p.NewFormatUnchangedGIFAnimations);
    sldJPEGQuality()->setValue(p.NewFormatJPEGJPEGQuality);
    sldJPEGQualityUnchanged()->setValue(p.NewFormatUnchangedJPEGQuality);
    select(popCropMode(), p.CropMode, true);
    chkCrop()->setChecked(p.CropEnable);
    txtCropBottom()->setText(QString::number(p.CropBottom));
    txtCropLeft()->setText(QString::number(p.CropLeft));
    txtCropTop()->setText(QString::number(p.CropTop));
    txtCropRight()->setText(QString::number(p.CropRight));
    cvsLevelsSaturation()->setValue(p.SaturationPercentage);
    cvsLevelsBrightness()->setValue(p.BrightnessPercentage);
    cvsContrastLevel()->setValue(p.ContrastPercentage);
    chkChangeLevels()->setChecked(p.HueDegreeChangeEnabled);
    cvsLevelsHue()->setValue(p.HueDegreeChange);
    chkAutoLevel()->setChecked(p.AutoLevelEnabled);
    chkInvert()->setChecked(p.ColorInvert);
    chkApplySepia()->setChecked(p.SepiaEnabled);
    cvsSepiaLevel()->setValue(p.SepiaPercentage);
    chkBlurWithRadius()->setChecked(p.BlurEnabled);
    txtBlurRadius()->setText(QString::number(p.BlurRadius));
    txtBlurSigma()->setText(QString::number(p.BlurSigma));
    chkSharpen()->setChecked(p.SharpenEnabled);
    txtSharpenRadius()->setText(QString::number(p.SharpenRadius));
    txtSharpenSigma()->setText(QString::number(p.SharpenSigma));
    // Values 1 to 3 pick their own button; anything else, such as -1 or 7, shows button 0, so the
    // index stays within the four buttons.
    const int mode = p.BackgroundMode >= 1 && p.BackgroundMode <= 3 ? p.BackgroundMode : 0;
    radTransparencyMode(mode)->setChecked(true);
    cvsBackgroundColor()->ThisColor(p.BackgroundColor);
    ShowValueLabels();
    // The controls were filled without their edit events: the preview follows the loaded settings here.
    RecreatePreview(false);
}

// A slider assigned the value it already has raises nothing, so its label would keep the form's text.
void wndMain::ShowValueLabels()
{
    // Reads the controls, not the preset, so the labels state what the controls really hold. It
    // therefore has to run after they are filled.
    lblJPEGQuality()->setText(percentText(sldJPEGQuality()->value()));
    lblJPEGQualityUnchanged()->setText(percentText(sldJPEGQualityUnchanged()->value()));
    lblLevelsBrightness()->setText(percentText(cvsLevelsBrightness()->value()));
    lblContrastPercent()->setText(percentText(cvsContrastLevel()->value()));
    lblLevelsSaturation()->setText(percentText(cvsLevelsSaturation()->value()));
    lblSepiaBrightness()->setText(percentText(cvsSepiaLevel()->value()));
    lblLevelsHue()->setText(hueText(cvsLevelsHue()->value()));
}

void wndMain::EditPreset(const std::function<void(TWSettings&)>& write, bool changesPicture)
{
    // The order of the operands matters: Edit must run even when changesPicture is false. With the
    // two swapped, the file name settings would never be stored.
    if (m_binding.Edit(write) && changesPicture)
        RecreatePreview(false);
}

void wndMain::chkFlipHorizontal_Action()
{
    EditPreset([this](TWSettings& p) { p.OrientationFlipHoriz = chkFlipHorizontal()->isChecked(); });
}

void wndMain::chkFlipVertical_Action()
{
    EditPreset([this](TWSettings& p) { p.OrientationFlipVert = chkFlipVertical()->isChecked(); });
}

void wndMain::chkUseWebSafeFileNames_Action()
{
    // File names do not alter the picture, so this edit and those of the rename controls pass
    // false and ask for no preview.
    EditPreset([this](TWSettings& p) { p.UseWebSafeFileNames = chkUseWebSafeFileNames()->isChecked(); }, false);
}

void wndMain::chkRenameEnabled_Action()
{
    const bool on = chkRenameEnabled()->isChecked();
    // Done outside the write, so the enabled states also follow the box while a preset is being
    // loaded.
    enable({ popRenamePrependage(), txtRenameFileName(), popRenameAppendage() }, on);
    EditPreset([on](TWSettings& p) { p.RenameEnabled = on; }, false);
}

void wndMain::popRenamePrependage_Change()
{
    // Without a chosen row there is no tag to read, so the preset keeps its value.
    if (popRenamePrependage()->ListIndex() < 0)
        return;
    EditPreset(
        [this](TWSettings& p) {
            p.RenamePrependage = popRenamePrependage()->RowTag(popRenamePrependage()->ListIndex()).toInt();
        },
        false);
}

void wndMain::txtRenameFileName_TextChange()
{
    // The text is stored as it stands, empty or with blanks; nothing is trimmed or checked here.
    EditPreset([this](TWSettings& p) { p.RenameFileName = txtRenameFileName()->text(); }, false);
}

void wndMain::popRenameAppendage_Change()
{
    if (popRenameAppendage()->ListIndex() < 0)
        return;
    EditPreset(
        [this](TWSettings& p) {
            p.RenameAppendage = popRenameAppendage()->RowTag(popRenameAppendage()->ListIndex()).toInt();
        },
        false);
}

void wndMain::popNewImageFormat_Change()
{
    const int row = popNewImageFormat()->ListIndex();
    if (row < 0)
        return;
    const int kind = popNewImageFormat()->RowTag(row).toInt();
    // Kind 0 shows page 0, kinds 2 and 11 share page 1, and kind 3 shows page 2. The rest get the
    // last page: with four pages, kind 5 gives index 3. A page appended at the end would take over
    // that role.
    const int page = kind == 0 ? 0 : kind == 2 || kind == 11 ? 1 : kind == 3 ? 2 : panFormatOptions()->count() - 1;
    panFormatOptions()->setCurrentIndex(page);
    EditPreset([kind](TWSettings& p) { p.NewFormatKind = kind; });
}

void wndMain::sldJPEGQualityUnchanged_ValueChanged()
{
    // Read once, so the label and the preset get the same number.
    const int value = sldJPEGQualityUnchanged()->value();
    lblJPEGQualityUnchanged()->setText(percentText(value));
    EditPreset([value](TWSettings& p) { p.NewFormatUnchangedJPEGQuality = value; });
}

void wndMain::chkGIFPreserveAnimationUnchanged_Action()
{
    // This box and chkGIFPreserveAnimation write separate fields, as the two quality sliders do,
    // so changing one leaves the other's setting alone.
    EditPreset(
        [this](TWSettings& p) { p.NewFormatUnchangedGIFAnimations = chkGIFPreserveAnimationUnchanged()->isChecked(); });
}

void wndMain::sldJPEGQuality_ValueChanged()
{
    const int value = sldJPEGQuality()->value();
    lblJPEGQuality()->setText(percentText(value));
    EditPreset([value](TWSettings& p) { p.NewFormatJPEGJPEGQuality = value; });
}

void wndMain::chkGIFPreserveAnimation_Action()
{
    EditPreset([this](TWSettings& p) { p.NewFormatGIFGIFAnimations = chkGIFPreserveAnimation()->isChecked(); });
}

void wndMain::chkCrop_Action()
{
    const bool on = chkCrop()->isChecked();
    // Disabling leaves the numbers and the mode in place, so switching the crop on again brings
    // them back.
    enable({ txtCropBottom(), txtCropLeft(), txtCropTop(), txtCropRight(), popCropMode() }, on);
    EditPreset([on](TWSettings& p) { p.CropEnable = on; });
}

void wndMain::popCropMode_Change()
{
    if (popCropMode()->ListIndex() < 0)
        return;
    EditPreset([this](TWSettings& p) { p.CropMode = popCropMode()->RowTag(popCropMode()->ListIndex()).toInt(); });
}

void wndMain::txtCropTop_TextChange()
{
    // The crop, blur and sharpen fields all turn their text into a number through FieldNumber, so
    // a change there affects all of them.
    EditPreset([this](TWSettings& p) { p.CropTop = FieldNumber(txtCropTop()); });
}

void wndMain::txtCropLeft_TextChange()
{
    EditPreset([this](TWSettings& p) { p.CropLeft = FieldNumber(txtCropLeft()); });
}

void wndMain::txtCropRight_TextChange()
{
    EditPreset([this](TWSettings& p) { p.CropRight = FieldNumber(txtCropRight()); });
}

void wndMain::txtCropBottom_TextChange()
{
    EditPreset([this](TWSettings& p) { p.CropBottom = FieldNumber(txtCropBottom()); });
}

void wndMain::cvsLevelsBrightness_ValueChanged()
{
    const int value = cvsLevelsBrightness()->value();
    lblLevelsBrightness()->setText(percentText(value));
    EditPreset([value](TWSettings& p) { p.BrightnessPercentage = value; });
}

void wndMain::cvsContrastLevel_ValueChanged()
{
    const int value = cvsContrastLevel()->value();
    lblContrastPercent()->setText(percentText(value));
    EditPreset([value](TWSettings& p) { p.ContrastPercentage = value; });
}

void wndMain::cvsLevelsSaturation_ValueChanged()
{
    const int value = cvsLevelsSaturation()->value();
    lblLevelsSaturation()->setText(percentText(value));
    EditPreset([value](TWSettings& p) { p.SaturationPercentage = value; });
}

void wndMain::chkChangeLevels_Action()
{
    const bool on = chkChangeLevels()->isChecked();
    // The box governs the hue slider alone; brightness, contrast and saturation stay usable
    // whatever its state.
    cvsLevelsHue()->setEnabled(on);
    EditPreset([on](TWSettings& p) { p.HueDegreeChangeEnabled = on; });
}

void wndMain::cvsLevelsHue_ValueChanged()
{
    const int value = cvsLevelsHue()->value();
    lblLevelsHue()->setText(hueText(value));
    // Stores the unshifted slider value: a label of 20° goes with a stored 200.
    EditPreset([value](TWSettings& p) { p.HueDegreeChange = value; });
}

void wndMain::chkAutoLevel_Action()
{
    EditPreset([this](TWSettings& p) { p.AutoLevelEnabled = chkAutoLevel()->isChecked(); });
}

void wndMain::chkInvert_Action()
{
    EditPreset([this](TWSettings& p) { p.ColorInvert = chkInvert()->isChecked(); });
}

void wndMain::chkApplySepia_Action()
{
    const bool on = chkApplySepia()->isChecked();
    cvsSepiaLevel()->setEnabled(on);
    EditPreset([on](TWSettings& p) { p.SepiaEnabled = on; });
}

void wndMain::cvsSepiaLevel_ValueChanged()
{
    const int value = cvsSepiaLevel()->value();
    lblSepiaBrightness()->setText(percentText(value));
    EditPreset([value](TWSettings& p) { p.SepiaPercentage = value; });
}

void wndMain::chkBlurWithRadius_Action()
{
    const bool on = chkBlurWithRadius()->isChecked();
    // Radius and sigma are switched together, as both belong to the one blur setting.
    enable({ txtBlurRadius(), txtBlurSigma() }, on);
    EditPreset([on](TWSettings& p) { p.BlurEnabled = on; });
}

void wndMain::txtBlurRadius_TextChange()
{
    EditPreset([this](TWSettings& p) { p.BlurRadius = FieldNumber(txtBlurRadius()); });
}

void wndMain::txtBlurSigma_TextChange()
{
    EditPreset([this](TWSettings& p) { p.BlurSigma = FieldNumber(txtBlurSigma()); });
}

void wndMain::chkSharpen_Action()
{
    const bool on = chkSharpen()->isChecked();
    enable({ txtSharpenRadius(), txtSharpenSigma() }, on);
    EditPreset([on](TWSettings& p) { p.SharpenEnabled = on; });
}

void wndMain::txtSharpenRadius_TextChange()
{
    EditPreset([this](TWSettings& p) { p.SharpenRadius = FieldNumber(txtSharpenRadius()); });
}

void wndMain::txtSharpenSigma_TextChange()
{
    EditPreset([this](TWSettings& p) { p.SharpenSigma = FieldNumber(txtSharpenSigma()); });
}

void wndMain::radTransparencyMode_Action(int)
{
    EditPreset([this](TWSettings& p) {
        // The handler ignores the index it is given and looks for the button that is checked now,
        // so an event from a button being switched off cannot store that button's number. If none
        // is checked, BackgroundMode stays as it was.
        for (int member = 0; member < 4; ++member)
            if (radTransparencyMode(member)->isChecked()) {
                p.BackgroundMode = member;
                // Leaves only the lambda; EditPreset still goes on to decide about the preview.
                return;
            }
    });
}

void wndMain::cvsBackgroundColor_ColorChanged()
{
    EditPreset([this](TWSettings& p) { p.BackgroundColor = cvsBackgroundColor()->ThisColor(); });
}
