/*
 * Builds the native toolbar's items from descriptions and answers lookups over them. AddItemVBK
 * puts each new item both in xItems, which the lookups walk, and in the tool bar, which displays
 * it. A button's click goes from the item straight to the CrossToolbarVBK set as its
 * ButtonInterface, not through this class. Toggle buttons also join one exclusive action group,
 * which keeps the selection single.
 */
#include "ui/windows/NSToolbarVBK.h"

#include "foundation/GlobalMethods.h"
#include "platform/TextCompare.h"
#include "ui/windows/CrossToolbarVBK.h"
#include "ui/windows/NSToolbarItemVBK.h"

#include <QActionGroup>
#include <QPixmap>

namespace {

Qt::ToolButtonStyle buttonStyle(int displayMode)
{
    switch (displayMode) {
    case NSToolbarVBK::DisplayModeIconOnly:
        return Qt::ToolButtonIconOnly;
    case NSToolbarVBK::DisplayModeLabelOnly:
        return Qt::ToolButtonTextOnly;
    default: // the default mode is icon and label, as on the desktop the program came from
        return Qt::ToolButtonTextUnderIcon;
    }
}

QIcon iconOf(const PictureRef& picture, int scaling)
{
    if (!picture)
        return {};
    QPixmap pixmap = QPixmap::fromImage(picture->ToARGB());
    // With a ratio of 2.0 an image 64 pixels wide takes up 32 logical pixels; any scaling other
    // than 2 counts one pixel as one.
    pixmap.setDevicePixelRatio(scaling == 2 ? 2.0 : 1.0);
    return QIcon(pixmap);
}

} // namespace

NSToolbarVBK::NSToolbarVBK(const QString& identifier)
    : m_selectable(new QActionGroup(this))
{
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    // Checking one toggle unchecks the previous one, and clicking the checked toggle leaves it
    // checked.
    m_selectable->setExclusive(true);
    setDisplayMode(DisplayModeDefault);
    setSizeMode(SizeModeDefault);
}

void NSToolbarVBK::setDisplayMode(int mode)
{
    m_displayMode = mode;
    setToolButtonStyle(buttonStyle(mode));
}

void NSToolbarVBK::setSizeMode(int mode)
{
    m_sizeMode = mode;
    // Only the small code gives 24; the default, the regular and any unknown code give 32.
    const int side = mode == SizeModeSmall ? 24 : 32;
    setIconSize(QSize(side, side));
}

QString NSToolbarVBK::selectedItemIdentifier() const
{
    for (NSToolbarItemVBK* item : xItems)
        if (item->IsToggleButton && item->isChecked())
            return item->itemIdentifier();
    return {};
}

void NSToolbarVBK::setSelectedItemIdentifier(const QString& identifier)
{
    // The group unchecks the previously selected toggle. An identifier that matches no toggle
    // leaves the selection as it was. setChecked does not emit triggered, so the ButtonInterface
    // hears nothing of a selection made here.
    for (NSToolbarItemVBK* item : xItems)
        if (item->IsToggleButton && TextCompare::EqualsText(item->itemIdentifier(), identifier)) {
            item->setChecked(true);
            return;
        }
}

void NSToolbarVBK::AddItemVBK(CrossToolbarVBK* crossToolbar, const CrossToolbarItemVBK& description, int scaling)
{
    NSToolbarItemVBK* item = nullptr;
    switch (description.Style) {
    case CrossToolbarItemVBK::FlexibleSpace:
        item = new NSToolbarItemVBK(NSToolbarItemVBK::FlexibleSpaceItemIdentifier, this);
        break;
    case CrossToolbarItemVBK::Separator:
        // Items made here carry a shared system identifier instead of description.Identifier, so a
        // lookup by the description's own identifier does not find them.
        item = new NSToolbarItemVBK(GlobalMethods::IsAtLeastOS(0x1070) ? NSToolbarItemVBK::SpaceItemIdentifier
                                                                       : NSToolbarItemVBK::SeparatorItemIdentifier,
            this);
        break;
    case CrossToolbarItemVBK::Space:
        item = new NSToolbarItemVBK(NSToolbarItemVBK::SpaceItemIdentifier, this);
        break;
    default:
        item = new NSToolbarItemVBK(description.Identifier, this);
        item->autovalidates = false;
        item->setEnabled(description.Enabled);
        if (description.Icon)
            item->setImage(iconOf(scaling == 2 ? description.Icon->Pic2x : description.Icon->Pic, scaling));
        item->setLabel(description.Caption);
        item->setPaletteLabel(description.Caption);
        item->ButtonInterface = crossToolbar;
        item->IsToggleButton = description.Style == CrossToolbarItemVBK::ToggleButton;
        if (item->IsToggleButton) {
            item->setCheckable(true);
            m_selectable->addAction(item);
        }
        break;
    }
    // The list holds plain pointers; the items are children of this toolbar and are deleted with
    // it.
    xItems.append(item);
    addAction(item);
}

NSToolbarItemVBK* NSToolbarVBK::Event_itemForItemIdentifier(const QString& identifier, bool willBeInserted) const
{
    (void)willBeInserted;
    // The first match wins, so of several spaces only the earliest is returned.
    for (NSToolbarItemVBK* item : xItems)
        if (TextCompare::EqualsText(item->itemIdentifier(), identifier))
            return item;
    return nullptr;
}

QStringList NSToolbarVBK::Event_toolbarAllowedItemIdentifiers() const
{
    // Repeats are kept: a button, a space, a button and a space give four entries, two of them
    // equal.
    QStringList identifiers;
    for (const NSToolbarItemVBK* item : xItems)
        identifiers.append(item->itemIdentifier());
    return identifiers;
}

QStringList NSToolbarVBK::Event_toolbarDefaultItemIdentifiers() const
{
    return Event_toolbarAllowedItemIdentifiers();
}

QStringList NSToolbarVBK::Event_toolbarSelectableItemIdentifiers() const
{
    QStringList identifiers;
    for (const NSToolbarItemVBK* item : xItems)
        if (item->IsToggleButton)
            identifiers.append(item->itemIdentifier());
    return identifiers;
}
