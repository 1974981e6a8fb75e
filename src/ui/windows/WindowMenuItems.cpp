#include "ui/windows/WindowMenuItems.h"

namespace WindowMenuItems {

namespace {
Lookup& lookup()
{
    static Lookup current;
    return current;
}
} // namespace

QAction* Item(const QString& name)
{
    return lookup() ? lookup()(name) : nullptr;
}

Lookup SetLookup(Lookup replacement)
{
    Lookup old = std::move(lookup());
    lookup() = std::move(replacement);
    return old;
}

} // namespace WindowMenuItems
