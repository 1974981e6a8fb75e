#pragma once

#include <QAction>

class QMenu;

// An entry of the Presets menu. The menu is rebuilt from the preset store each time it opens: "Create New
// Preset...", the default preset and the user's presets by name, the current one checked, each with its commands.
// An entry's tag (its data) names the command: "MENU_CREATE_NEW_PRESET", or "Load:", "Duplicate:", "Rename:",
// "Reset:" or "Delete:" followed by the preset's identity ("Default" for the default preset).
class PresetMenuItemVBK : public QAction
{
    Q_OBJECT
public:
    explicit PresetMenuItemVBK(QObject* parent = nullptr);

    // Empties the menu and builds it again.
    static void CreateMenu(QMenu* presetsMenu);

    // Carries out the entry's command. True when the entry was refused (no tag, an unknown command, no preset to
    // act on), false when a command ran or the name dialog opened.
    bool Action();
};
