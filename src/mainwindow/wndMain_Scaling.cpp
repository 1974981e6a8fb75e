#include "mainwindow/wndMainPresetBinding.h"

#include "job/LocalPreferences.h"
#include "mainwindow/FieldNumber.h"
#include "mainwindow/SizePresets.h"
#include "platform/Convert.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/MenuPopup.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

void wndMainPresetBinding::txtScaleWidth_TextChange()
{
    ScaleSideEdited(true);
}

void wndMainPresetBinding::txtScaleHeight_TextChange()
{
    ScaleSideEdited(false);
}

// One size field edited: with the lock on, the other side follows the recorded ratio (never the other field, so
// editing back and forth does not drift). Without a ratio to keep, the other side is left alone.
void wndMainPresetBinding::ScaleSideEdited(bool widthEdited)
{
    if (assigning_values || !xPresetRef)
        return;
    TWSettings& p = *xPresetRef;
    TextFieldUndo* other = widthEdited ? txtScaleHeight() : txtScaleWidth();
    const qint32 value = FieldNumber(widthEdited ? txtScaleWidth() : txtScaleHeight());
    (widthEdited ? p.ScaleNewWidth : p.ScaleNewHeight) = value;
    if (chkAspectLock()->isChecked()) {
        const auto matching = widthEdited ? SizePresets::MatchingSize(value, dAspectSourceHeight, dAspectSourceWidth)
                                          : SizePresets::MatchingSize(value, dAspectSourceWidth, dAspectSourceHeight);
        if (matching) {
            const QScopedValueRollback<bool> guard(assigning_values, true);
            other->setText(QString::number(*matching));
            (widthEdited ? p.ScaleNewHeight : p.ScaleNewWidth) = *matching;
        }
    }
    LocalPreferences::Save_Presets();
    RecreatePreview(false);
}

void wndMainPresetBinding::chkScaleWidth_Action()
{
    EditPreset([this](TWSettings& p) { p.ScaleWidthEnabled = chkScaleWidth()->isChecked(); });
}

void wndMainPresetBinding::chkScaleHeight_Action()
{
    EditPreset([this](TWSettings& p) { p.ScaleHeightEnabled = chkScaleHeight()->isChecked(); });
}

void wndMainPresetBinding::popScalingUnits_Change()
{
    const int row = popScalingUnits()->ListIndex();
    if (row < 0)
        return;
    const int mode = popScalingUnits()->RowTag(row).toInt();
    if (const auto caption = SizePresets::UnitCaption(mode)) {
        lblWidthUnits()->setText(*caption);
        lblHeightUnits()->setText(*caption);
    }
    EditPreset([mode](TWSettings& p) { p.ScaleMode = mode; });
}

void wndMainPresetBinding::chkAspectLock_Action()
{
    if (assigning_values || !xPresetRef)
        return;
    TWSettings& p = *xPresetRef;
    if (!p.AspectLock) {
        dAspectSourceWidth = p.ScaleNewWidth;
        dAspectSourceHeight = p.ScaleNewHeight;
    }
    p.AspectLock = chkAspectLock()->isChecked();
    LocalPreferences::Save_Presets();
}

void wndMainPresetBinding::btnSizePresets_Action()
{
    btnSizePresets()->setChecked(false);
    QMenu root;
    for (const SizePresets::Group& group : SizePresets::Groups()) {
        QMenu* submenu = root.addMenu(group.caption);
        for (const SizePresets::Entry& entry : group.entries)
            submenu->addAction(entry.text)->setData(entry.tag);
    }
    QWidget* button = btnSizePresets();
    const QAction* chosen = MenuPopup::Exec(&root, button->mapToGlobal(QPoint(0, button->height() + 4)));
    const auto size = chosen ? SizePresets::ParseTag(chosen->data().toString()) : std::nullopt;
    if (!size)
        return;
    ChooseSize(size->first, size->second);
}

// A chosen size: exact pixels, both fields, and the ratio the lock keeps from now on; one save, one preview.
void wndMainPresetBinding::ChooseSize(int width, int height)
{
    {
        const QScopedValueRollback<bool> guard(assigning_values, true);
        popScalingUnits()->SetPopupSelectionVBK(2, true, -1, false);
        txtScaleWidth()->setText(QString::number(width));
        txtScaleHeight()->setText(QString::number(height));
        TWSettings& p = *xPresetRef;
        p.ScaleMode = 2;
        p.ScaleNewWidth = FieldNumber(txtScaleWidth());
        p.ScaleNewHeight = FieldNumber(txtScaleHeight());
        dAspectSourceWidth = p.ScaleNewWidth;
        dAspectSourceHeight = p.ScaleNewHeight;
    }
    LocalPreferences::Save_Presets();
    RecreatePreview(false);
}
