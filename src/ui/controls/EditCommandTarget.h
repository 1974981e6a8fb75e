#pragma once

#include <QString>

#include <functional>

class QAction;

// A text control that answers the Edit and Speech menu items itself while it holds the keyboard focus. The menu
// model finds the focused control's target, lets it enable its items when a menu opens (or before a shortcut
// fires) and offers it each chosen item by name.
namespace EditMenuItems {
inline const QString EditUndo = QStringLiteral("EditUndo");
inline const QString EditCut = QStringLiteral("EditCut");
inline const QString EditCopy = QStringLiteral("EditCopy");
inline const QString EditPaste = QStringLiteral("EditPaste");
inline const QString EditClear = QStringLiteral("EditClear");
inline const QString EditSelectAll = QStringLiteral("EditSelectAll");
inline const QString SpeechStartSpeaking = QStringLiteral("SpeechStartSpeaking");
inline const QString SpeechStopSpeaking = QStringLiteral("SpeechStopSpeaking");
} // namespace EditMenuItems

// The menu bar's item of that name, or nil when the menu bar has none.
using MenuItemLookup = std::function<QAction*(const QString& name)>;

class EditCommandTarget
{
public:
    virtual ~EditCommandTarget() = default;
    // The control's part of the menu-enable pass: it enables (or disables) the items it answers for.
    virtual void EnableMenuItemsVBK(const MenuItemLookup& item) = 0;
    // Performs the named menu item; false when the control leaves that item to the framework.
    virtual bool MenuItemAction(const QString& name) = 0;
};
