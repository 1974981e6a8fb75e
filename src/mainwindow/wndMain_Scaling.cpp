#include "mainwindow/wndMain.h"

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

void wndMain::txtScaleWidth_TextChange()
{
    ScaleSideEdited(true);
}

void wndMain::txtScaleHeight_TextChange()
{
    ScaleSideEdited(false);
}

// One size field edited: with the lock on, the other side follows the recorded ratio (never the other field, so
// editing back and forth does not drift). Without a ratio to keep, the other side is left alone.
void wndMain::ScaleSideEdited(bool widthEdited)
{
    if (m_binding.AssigningValues() || !m_binding.xPresetRef())
        return;
    const qint32 value = FieldNumber(widthEdited ? txtScaleWidth() : txtScaleHeight());
    if (const std::optional<int> other = m_binding.EditSide(widthEdited, value, chkAspectLock()->isChecked())) {
        const auto guard = m_binding.Assigning();
        (widthEdited ? txtScaleHeight() : txtScaleWidth())->setText(QString::number(*other));
    }
    RecreatePreview(false);
}

void wndMain::chkScaleWidth_Action()
{
    EditPreset([this](TWSettings& p) { p.ScaleWidthEnabled = chkScaleWidth()->isChecked(); });
}

void wndMain::chkScaleHeight_Action()
{
    EditPreset([this](TWSettings& p) { p.ScaleHeightEnabled = chkScaleHeight()->isChecked(); });
}

void wndMain::popScalingUnits_Change()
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

// Recording the ratio saves the preset but asks for no preview: the picture does not change.
void wndMain::chkAspectLock_Action()
{
    m_binding.EditAspectLock(chkAspectLock()->isChecked());
}

void wndMain::btnSizePresets_Action()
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
void wndMain::ChooseSize(int width, int height)
{
    {
        const auto guard = m_binding.Assigning();
        popScalingUnits()->SetPopupSelectionVBK(2, true, -1, false);
        txtScaleWidth()->setText(QString::number(width));
        txtScaleHeight()->setText(QString::number(height));
        m_binding.ChooseSize(FieldNumber(txtScaleWidth()), FieldNumber(txtScaleHeight()));
    }
    RecreatePreview(false);
}
