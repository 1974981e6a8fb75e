/*
 * Turns item descriptions into toolbar actions and passes their clicks to ButtonInterface. The
 * tool bar's actionTriggered signal leads to Event_Action, which reports the action's object name,
 * so AddItemVBK has to store the identifier there. ButtonInterface must be set before the first
 * click, since both event handlers throw NilObjectException without it.
 */
#include "ui/windows/FwToolbarVBK.h"

#include "foundation/GlobalMethods.h"
#include "graphics/PictureVBK.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "platform/Exceptions.h"
#include "ui/windows/ButtonInterfaceVBK.h"

#include <QPixmap>

FwToolbarVBK::FwToolbarVBK(QWidget* parent)
    : QToolBar(parent)
{
    connect(this, &QToolBar::actionTriggered, this, &FwToolbarVBK::Event_Action);
}

void FwToolbarVBK::Event_Action(QAction* item)
{
    if (!ButtonInterface)
        throw NilObjectException(QStringLiteral("FwToolbarVBK.ButtonInterface"));
    ButtonInterface->ButtonPressed(item->objectName());
}

void FwToolbarVBK::Event_DropDownMenuAction(QAction* item, QAction* hitItem)
{
    if (!ButtonInterface)
        throw NilObjectException(QStringLiteral("FwToolbarVBK.ButtonInterface"));
    ButtonInterface->DropDownMenuAction(item, hitItem);
}

void FwToolbarVBK::AddItemVBK(CrossToolbarVBK* crossToolbar, const CrossToolbarItemVBK& item)
{
    (void)crossToolbar;
    auto* button = new ToolButton(this);
    button->setObjectName(item.Identifier);
    // A single ampersand in an action's text marks a mnemonic, so "Cut & Paste" is stored as "Cut
    // && Paste" to show one ampersand.
    button->setText(QString(item.Caption).replace(QLatin1Char('&'), QLatin1String("&&")));
    button->setData(item.Tag);
    if (item.Icon) {
        const PictureRef& picture = item.Icon->Member(ExtensionRectControl::BackingScaleFactorVBK(window()));
        if (picture)
            button->setIcon(QIcon(QPixmap::fromImage(picture->ToARGB())));
    }
    const bool lion = GlobalMethods::IsAtLeastOS(0x1070);
    if (item.Style == CrossToolbarItemVBK::ToggleButton && !lion)
        button->Style = CrossToolbarItemVBK::PushButton;
    else if (item.Style == CrossToolbarItemVBK::Separator && lion)
        button->Style = CrossToolbarItemVBK::Space;
    else
        button->Style = item.Style;
    // Tests the mapped style, not item.Style: a toggle turned into a push button above stays
    // uncheckable and its Pushed value is ignored.
    if (button->Style == CrossToolbarItemVBK::ToggleButton) {
        button->setCheckable(true);
        button->setChecked(item.Pushed);
    }
    button->setEnabled(item.Enabled);
    addAction(button);
}
