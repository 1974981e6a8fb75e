/*
 * Holds one replaceable lookup for the whole process and asks it anew for each menu item,
 * answering nullptr without one.
 */
#include "ui/windows/WindowMenuItems.h"

namespace WindowMenuItems {

namespace {
Seam<Lookup>& lookupSeam()
{
    static Seam<Lookup> seam;
    return seam;
}
} // namespace

QAction* Item(const QString& name)
{
    const Lookup lookup = lookupSeam().Get();
    return lookup ? lookup(name) : nullptr;
}

ScopedLookup::ScopedLookup(Lookup lookup)
    : Scoped(lookupSeam(), std::move(lookup))
{
}

} // namespace WindowMenuItems
