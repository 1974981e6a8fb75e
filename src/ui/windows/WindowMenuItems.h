#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>

class QAction;

// How the window library reaches the application's menu items by name ("WindowMinimize", "FileClose" ...). The
// menu model puts in the lookup; until then, and for a name it does not know, there is no item.
namespace WindowMenuItems {

using Lookup = std::function<QAction*(const QString& name)>;

QAction* Item(const QString& name);
// Puts a lookup in for the life of this object.
class ScopedLookup : Seam<Lookup>::Scoped
{
public:
    explicit ScopedLookup(Lookup lookup);
};

} // namespace WindowMenuItems
