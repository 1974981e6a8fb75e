#pragma once

#include <QString>

#include <functional>

class QAction;

// How the window library reaches the application's menu items by name ("WindowMinimize", "FileClose" ...). The
// menu model installs the lookup; until then, and for a name it does not know, there is no item.
namespace WindowMenuItems {

using Lookup = std::function<QAction*(const QString& name)>;

QAction* Item(const QString& name);
// Replaces the lookup; returns the previous one.
Lookup SetLookup(Lookup lookup);

} // namespace WindowMenuItems
