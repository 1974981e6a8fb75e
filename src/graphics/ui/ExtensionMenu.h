#pragma once

#include <QString>
#include <QVariant>

class PictureVBK;
class QAction;
class QMenu;

// Menu items in one call. A menu item is a QAction; the framework's properties map onto it as Text (text), Tag
// (data), Enabled, Checked, Name (objectName) and Icon, and AutoEnable and Index are kept as dynamic properties of
// those names. A parent menu that is nil raises NilObjectException.
namespace ExtensionMenu {

inline constexpr char kAutoEnableProperty[] = "AutoEnable";
inline constexpr char kIndexProperty[] = "Index";

// Appends a disabled separator that does not enable itself. It has no text: the toolkit's styles draw a separator's
// text beside its line.
QAction* AddSeparatorVBK(QMenu* parent);
// Makes a plain item, fills it and appends it. A nil icon leaves the item's icon as it was; index -1 leaves the
// item's index alone.
QAction* AppendVBK(QMenu* parent, const QString& text, const QVariant& tag, bool enabled, const PictureVBK* icon,
    bool checked, const QString& name, bool autoEnable, int index);
// Fills an item the caller made (usually of a subclass) the same way and appends it; the menu takes ownership.
QAction* AppendWithTypeVBK(QMenu* parent, QAction* item, const QString& text, const QVariant& tag, bool enabled,
    const PictureVBK* icon, bool checked, const QString& name, bool autoEnable, int index);
// The item's icon becomes the pair's 1x member; a nil pair (or a nil 1x member) removes the icon.
void IconVBK(QAction* item, const PictureVBK* pair);

} // namespace ExtensionMenu
