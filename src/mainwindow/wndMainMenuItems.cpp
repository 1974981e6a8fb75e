/*
 * Each accessor looks its name up in the application's menu bar at every call, so no item pointer
 * is kept here.
 */
#include "mainwindow/wndMainMenuItems.h"

#include "shell/menuMain.h"

namespace {

// The window's menu bar is the application's one bar.
QAction* menuBarItem(const char* name, menuMain::Kind kind)
{
    const menuMain& bar = menuMain::Instance();
    const QString itemName = QLatin1String(name);
    QAction* item = bar.Item(itemName);
    // && stops at a null item, so the kind is only asked for a name the bar knows.
    return item && bar.ItemKind(itemName) == kind ? item : nullptr;
}

} // namespace

// #name makes the accessor's own spelling the look-up key: renaming an entry changes which item is
// sought.
#define TARNWICK_DEFINE_MENU_ITEM(name, kind)                                                                          \
    QAction* wndMainMenuItems::name() const                                                                            \
    {                                                                                                                  \
        return menuBarItem(#name, menuMain::kind);                                                                     \
    }
TARNWICK_MAIN_MENU_ITEMS(TARNWICK_DEFINE_MENU_ITEM)
#undef TARNWICK_DEFINE_MENU_ITEM

QAction* wndMainMenuItems::WindowArray(int index) const
{
    return menuMain::Instance().WindowArray(index);
}
