#pragma once

#include "ui/windows/WindowMenuItems.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class WindowVBK;

// The application's one menu bar: named menus and items (File, Edit, View, Presets, Window, Help), built once when
// first asked for. Every window with a menu bar shows these same menus in a QMenuBar of its own. A chosen item goes
// to the focused text control, then the front window, then the application's handler bound to its name. The
// enable pass runs when a menu opens and before a menu shortcut fires (a disabled item's shortcut never fires).
// Main thread only.
class menuMain : public QObject
{
    Q_OBJECT

public:
    // How an item is placed by the menu system; on this desktop each stays in the menu that holds it.
    enum Kind { MenuItem, QuitMenuItem, PrefsMenuItem, AppleMenuItem };

    // The application's model, built on the first call; while a ScopedMenus lives, the model it holds.
    static menuMain& Instance();
    ~menuMain() override;

    // The item of that name anywhere in the bar (menus included), or nullptr when there is none.
    QAction* Item(const QString& name) const;
    // The menu of that name ("FileMenu" ... "HelpMenu", "EditSpeech"), or nullptr.
    QMenu* Menu(const QString& name) const;
    // The top menus in bar order.
    QList<QMenu*> Menus() const { return m_menus; }
    // Whether the item is enabled by the menu system itself at each pass.
    bool AutoEnable(const QString& name) const;
    // The class the item was built as (menus and their titles are plain items).
    Kind ItemKind(const QString& name) const;
    // Takes an item out of the bar for good (its accessor answers nullptr from then on).
    void RemoveItem(const QString& name);

    // The "WindowArray" set: the template (index 0) and the run-time members, each with its own index.
    QAction* WindowArray(int index) const;
    // A new member at the end of the Window menu, with the next free index.
    QAction* AddWindowArrayMember();
    // Takes a member out of the menu and the set.
    void CloseWindowArrayMember(QAction* member);

    // A new menu bar showing the shared menus, for a window of its own.
    std::unique_ptr<QMenuBar> CreateMenuBar() const;
    // Gives the window a menu bar of the shared menus above its content.
    void AttachTo(WindowVBK* window) const;

    // Binds the application's handler of an item name; the index is that of the chosen WindowArray member (0 for
    // every other item). A handler answers true when it handled the command.
    using Handler = std::function<bool(int index)>;
    void AddMenuHandler(const QString& name, Handler handler);
    // The application's part of the enable pass (set by the application's handler binding).
    std::function<void(bool rebuild)> EnableMenuItems;

    // The menu-enable pass: every item back to its own state (enabled when AutoEnable), then the application, the
    // front window and the focused control enable theirs. `rebuild` also rebuilds the Window and Presets menus
    // (not needed before a shortcut: their entries have none).
    void RunEnablePass(bool rebuild);
    // Runs the command of an item as if chosen; false when nobody handled it.
    bool Perform(const QString& name, int index = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ScopedMenus;
    menuMain();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    QMenu* addMenu(const QString& name, const QString& caption);
    QAction* addItem(const QString& menu, const QString& name, Kind kind, const QString& caption,
        const QString& shortcut, bool autoEnable, bool visible = true);
    bool isMenuShortcut(const QKeyCombination& keys) const;

    QList<QMenu*> m_menus;
    QMap<QString, QPointer<QAction>> m_items; // lower-case name → item
    QMap<QString, bool> m_autoEnable;
    QMap<QString, Kind> m_kinds;
    QMap<int, QPointer<QAction>> m_windowArray;
    QMap<QString, Handler> m_handlers;
    // The window library finds these items by name while the model lives.
    std::optional<WindowMenuItems::ScopedLookup> m_lookup;
};

// A menu model of its own in place of the application's for the life of this object, so that what a test changes
// in the menus (items hidden, items taken out, handlers bound) ends with it. Main thread only.
class ScopedMenus
{
public:
    ScopedMenus();
    ~ScopedMenus();
    ScopedMenus(const ScopedMenus&) = delete;
    ScopedMenus& operator=(const ScopedMenus&) = delete;

private:
    menuMain* m_replaced;
    std::unique_ptr<menuMain> m_model;
};
