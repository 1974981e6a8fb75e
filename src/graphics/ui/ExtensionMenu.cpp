/*
 * Builds menu items on QAction and hands them to a parent menu. AppendVBK makes a plain item and
 * passes it to AppendWithTypeVBK, which fills it, gives it to the menu and leaves the icon to
 * IconVBK. Nil menus and items raise NilObjectException.
 */
#include "graphics/ui/ExtensionMenu.h"

#include "graphics/PictureVBK.h"
#include "platform/Exceptions.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

#include <memory>

namespace ExtensionMenu {
namespace {

QMenu& checkedMenu(QMenu* parent)
{
    if (!parent)
        throw NilObjectException(QStringLiteral("The parent menu is nil"));
    return *parent;
}

} // namespace

QAction* AddSeparatorVBK(QMenu* parent)
{
    QMenu& menu = checkedMenu(parent);
    auto* item = new QAction(&menu);
    item->setSeparator(true);
    item->setEnabled(false);
    item->setProperty(kAutoEnableProperty, false);
    menu.addAction(item);
    return item;
}

QAction* AppendVBK(QMenu* parent, const QString& text, const QVariant& tag, bool enabled, const PictureVBK* icon,
    bool checked, const QString& name, bool autoEnable, int index)
{
    auto item = std::make_unique<QAction>(); // dropped when the parent is nil
    AppendWithTypeVBK(parent, item.get(), text, tag, enabled, icon, checked, name, autoEnable, index);
    // The menu owns the item by now, so the pointer lets go of it without deleting.
    return item.release();
}

QAction* AppendWithTypeVBK(QMenu* parent, QAction* item, const QString& text, const QVariant& tag, bool enabled,
    const PictureVBK* icon, bool checked, const QString& name, bool autoEnable, int index)
{
    if (!item)
        throw NilObjectException(QStringLiteral("The menu item is nil"));
    if (icon)
        IconVBK(item, icon);
    item->setText(text);
    item->setData(tag);
    item->setEnabled(enabled);
    // setChecked has no effect on an item that is not checkable, so this comes first; an item
    // already checkable stays so when unchecked.
    item->setCheckable(checked || item->isCheckable());
    item->setChecked(checked);
    item->setObjectName(name);
    item->setProperty(kAutoEnableProperty, autoEnable);
    if (index != -1)
        item->setProperty(kIndexProperty, index);
    // The parent is checked after the filling: with a nil one, the item is already changed but
    // still the caller's.
    QMenu& menu = checkedMenu(parent);
    // addAction alone does not take ownership; the parent makes the menu delete the item.
    item->setParent(&menu);
    menu.addAction(item);
    return item;
}

void IconVBK(QAction* item, const PictureVBK* pair)
{
    if (!item)
        throw NilObjectException(QStringLiteral("The menu item is nil"));
    if (!pair || !pair->Pic) {
        item->setIcon(QIcon());
        return;
    }
    item->setIcon(QIcon(QPixmap::fromImage(pair->Pic->ToARGB())));
}

} // namespace ExtensionMenu
