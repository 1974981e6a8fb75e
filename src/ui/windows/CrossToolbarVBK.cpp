/*
 * Builds a window's native toolbar from item descriptions and carries its events to the owner's On
 * handlers. The first show of the parent calls Open and then RequestToolbarDetails, the owner's
 * chance to call CreateToolbar. Presses come back by identifier through ButtonPressed, which looks
 * up the description in xItems. The setters and getters work on the native items instead, and
 * without a native toolbar they change nothing and answer empty, false or 0.
 */
#include "ui/windows/CrossToolbarVBK.h"

#include "graphics/PictureVBK.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "platform/Exceptions.h"
#include "platform/TextCompare.h"
#include "ui/windows/FwToolbarVBK.h"
#include "ui/windows/MenuPopup.h"
#include "ui/windows/NSToolbarItemVBK.h"
#include "ui/windows/NSToolbarVBK.h"
#include "ui/windows/WindowVBK.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>

CrossToolbarVBK::CrossToolbarVBK(QWidget* window)
    : QObject(window)
{
    // The parent's show and hide events drive opening and closing, so they are watched from the
    // start.
    if (window)
        window->installEventFilter(this);
}

bool CrossToolbarVBK::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Show)
            Event_Open();
        else if (event->type() == QEvent::Hide) {
            // Hiding alone is not closing, as a window can be hidden and shown again; Close is
            // raised only once the window is marked as closed for good.
            auto* window = qobject_cast<WindowVBK*>(parent());
            if (window && window->ClosedForSureVBK)
                Event_Close();
        }
    }
    // The events are only observed here and still reach the window.
    return QObject::eventFilter(watched, event);
}

void CrossToolbarVBK::Event_Open()
{
    if (m_opened)
        return;
    // Set before the handlers run, so a show event they cause does not start a second opening.
    m_opened = true;
    if (On.Open)
        On.Open();
    if (On.RequestToolbarDetails)
        On.RequestToolbarDetails();
}

void CrossToolbarVBK::Event_Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (On.Close)
        On.Close();
}

void CrossToolbarVBK::CreateToolbar(FwToolbarVBK* fwToolbar, const QString& identifier, bool allowsCustomization,
    bool autosavesConfiguration, int displayMode, int sizeMode, bool visible,
    const QList<CrossToolbarItemVBKRef>& items)
{
    // The native toolbar takes the place of the framework one.
    if (fwToolbar)
        fwToolbar->close();
    auto* control = qobject_cast<QWidget*>(parent());
    // The parent may be the window itself or a widget inside it; window() finds the top level in
    // both cases.
    auto* window = control ? qobject_cast<WindowVBK*>(control->window()) : nullptr;

    auto* toolbar = new NSToolbarVBK(identifier);
    toolbar->allowsUserCustomization = allowsCustomization;
    toolbar->autosavesConfiguration = autosavesConfiguration;
    toolbar->setDisplayMode(displayMode);
    toolbar->setSizeMode(sizeMode);
    // Worked out before the loop because AddItemVBK takes the scale for each item.
    Scaling = PictureVBK::MemberScale(ExtensionRectControl::BackingScaleFactorVBK(window));
    for (const CrossToolbarItemVBKRef& item : items) {
        // Empty entries stay out of xItems as well, so the loops over it can use each description
        // without a null test.
        if (!item)
            continue;
        toolbar->AddItemVBK(this, *item, Scaling);
        xItems.append(item);
    }
    if (!window) {
        // Nothing owns the toolbar until the window takes it, so it has to be deleted before the
        // exception leaves.
        delete toolbar;
        throw NilObjectException(QStringLiteral("CrossToolbarVBK.CreateToolbar: no window"));
    }
    window->SetToolbarBarVBK(toolbar);
    xMacToolbar = toolbar;
    toolbar->setVisible(visible);
}

void CrossToolbarVBK::ButtonPressed(const QString& identifier)
{
    CrossToolbarItemVBKRef pressed;
    const QList<CrossToolbarItemVBKRef> items = xItems; // a handler may build the toolbar again
    for (const CrossToolbarItemVBKRef& item : items) {
        if (!TextCompare::EqualsText(item->Identifier, identifier))
            continue;
        // A match that is not a menu is only remembered while the search goes on. If two such
        // items share an identifier, the later one is reported; a drop-down item with that
        // identifier wins over both and ends the search. The shared reference keeps the
        // description alive while the handler runs.
        if (item->Style != CrossToolbarItemVBK::DropDownMenu) {
            pressed = item;
            continue;
        }
        auto menu = std::make_unique<QMenu>();
        if (On.CreateMenuForItem)
            On.CreateMenuForItem(item.get(), menu);
        // An owner that takes the menu away leaves nothing to choose from: as if dismissed.
        if (QAction* chosen = MenuPopup::Exec(menu.get(), QCursor::pos()); chosen && On.DropDownMenuAction)
            On.DropDownMenuAction(item.get(), chosen);
        return;
    }
    // Also raised when no description matches, with a null item, so the owner's handler must allow
    // for that.
    if (On.Action)
        On.Action(pressed.get());
}

void CrossToolbarVBK::DropDownMenuAction(QAction* item, QAction* hitItem)
{
    if (!xWinToolbar || !item)
        return;
    // The framework button carries the identifier as its object name; the first description that
    // matches gets the event.
    for (const CrossToolbarItemVBKRef& description : xItems)
        if (TextCompare::EqualsText(description->Identifier, item->objectName())) {
            if (On.DropDownMenuAction)
                On.DropDownMenuAction(description.get(), hitItem);
            return;
        }
}

QList<NSToolbarItemVBK*> CrossToolbarVBK::nativeItems(const QString& identifier) const
{
    // A list, because several items may share an identifier and the setters change them all.
    // Without a native toolbar it stays empty, which turns those setters into no-ops.
    QList<NSToolbarItemVBK*> found;
    if (xMacToolbar)
        for (NSToolbarItemVBK* item : xMacToolbar->xItems)
            if (TextCompare::EqualsText(item->itemIdentifier(), identifier))
                found.append(item);
    return found;
}

void CrossToolbarVBK::SetButtonEnabled(const QString& identifier, bool enabled)
{
    // Items already in the wanted state are left alone, which spares them a needless update.
    for (NSToolbarItemVBK* item : nativeItems(identifier))
        if (item->isEnabled() != enabled)
            item->setEnabled(enabled);
}

void CrossToolbarVBK::SetButtonPushed(const QString& identifier, bool pushed)
{
    (void)pushed;
    if (xMacToolbar)
        xMacToolbar->setSelectedItemIdentifier(identifier);
}

void CrossToolbarVBK::SetButtonCaption(const QString& identifier, const QString& caption)
{
    for (NSToolbarItemVBK* item : nativeItems(identifier))
        if (item->label() != caption) {
            // The label in the toolbar and the one in the customization palette are kept the same.
            item->setLabel(caption);
            item->setPaletteLabel(caption);
        }
}

QString CrossToolbarVBK::GetButtonCaption(const QString& identifier) const
{
    const QList<NSToolbarItemVBK*> found = nativeItems(identifier);
    // With several matches the first one speaks for all; an unknown identifier gives an empty
    // string, the same answer as an item without a caption.
    return found.isEmpty() ? QString() : found.first()->label();
}

NSToolbarItemVBK* CrossToolbarVBK::GetToolbarItemMac(const QString& identifier) const
{
    const QList<NSToolbarItemVBK*> found = nativeItems(identifier);
    return found.isEmpty() ? nullptr : found.first();
}

bool CrossToolbarVBK::Visible() const
{
    // No toolbar counts as hidden.
    return xMacToolbar && xMacToolbar->visible();
}

void CrossToolbarVBK::SetVisible(bool visible)
{
    if (xMacToolbar)
        xMacToolbar->setVisible(visible);
}

bool CrossToolbarVBK::IsCustomizable() const
{
    return xMacToolbar && xMacToolbar->allowsUserCustomization;
}

void CrossToolbarVBK::ShowCustomizationSheet()
{
    if (xMacToolbar)
        xMacToolbar->runCustomizationPalette();
}

int CrossToolbarVBK::ViewMode() const
{
    // A 0 can mean display mode 0 or no toolbar at all.
    return xMacToolbar ? xMacToolbar->displayMode() : 0;
}

void CrossToolbarVBK::SetViewMode(int mode)
{
    if (xMacToolbar)
        xMacToolbar->setDisplayMode(mode);
}

int CrossToolbarVBK::ViewSize() const
{
    // As with ViewMode, 0 also stands for a missing toolbar.
    return xMacToolbar ? xMacToolbar->sizeMode() : 0;
}

void CrossToolbarVBK::SetViewSize(int mode)
{
    if (xMacToolbar)
        xMacToolbar->setSizeMode(mode);
}
