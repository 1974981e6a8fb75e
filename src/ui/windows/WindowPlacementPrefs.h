#pragma once

#include "ui/windows/WindowPrefs.h"

#include <QString>

class WindowVBK;

// The window placement preferences: one dictionary per window under the window's own key ("WindowMain",
// "WindowPreferences") with its geometry as text, its toolbar's modes and the last pane it showed.
namespace WindowPlacementPrefs {

// Replaces the stored dictionary: geometry unless the window is minimised, toolbar keys when it has a toolbar,
// "LastPanel" when lastPanel is not 0. A nil window writes nothing.
void SetPrefsValue(const WindowVBK* w, const QString& key, int lastPanel);

// The stored placement with a value in every field: "" geometry, modes 1 and 1, toolbar visible, pane 0 for what
// is absent, unusable (wrong type, not a whole number, a size below 1) or read before the store is loaded.
WindowPrefs GetPrefsWindowValue(const QString& key);

} // namespace WindowPlacementPrefs
