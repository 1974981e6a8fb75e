/*
 * Builds the application's menus, keeps their items enabled or disabled, and routes chosen
 * commands. The constructor fills maps keyed by lower-cased name with each item and whether it is
 * enabled by default. Opening a menu or typing a menu shortcut first runs RunEnablePass, which
 * resets the items and then lets the application, the window and the focused control adjust them.
 * Choosing an item then reaches Perform through its triggered signal. Both methods work from the
 * window in front and the control focused in it.
 */
#include "shell/menuMain.h"

#include "shell/StandardEditCommands.h"
#include "ui/windows/WindowMenuItems.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// Folds case, so "FileMenu" and "filemenu" both become "filemenu". The name-keyed maps are filled
// only with folded keys, so a lookup that skips this step would miss.
QString key(const QString& name)
{
    return name.toLower();
}

// The window a command was chosen in: the one whose menu bar was clicked or whose keys were typed, which the window
// system may not have activated yet.
WindowVBK* frontWindow()
{
    // The cast gives nullptr when no window is in front or when it is not a WindowVBK; callers
    // have to test for that.
    return qobject_cast<WindowVBK*>(WindowRegistry::FrontWindow());
}

// The control an Edit command chosen there acts on: the one focused in that window, which keeps it while another
// window has the keys.
QWidget* focusIn(const WindowVBK* window)
{
    // Without a window the application's own focus widget stands in, and that may be nullptr too.
    return window ? window->focusWidget() : QApplication::focusWidget();
}

// The model of the innermost ScopedMenus, if any: the menus are the application's, reached from everywhere by name.
menuMain* g_scopedMenus = nullptr;

} // namespace

menuMain& menuMain::Instance()
{
    // The scoped model is tested first, so the process-wide one is not built on account of calls
    // made inside a scope.
    if (g_scopedMenus)
        return *g_scopedMenus;
    // Lives as long as the process: its menus are top-level widgets, which must not outlive the application
    // object, and the application tears those down itself.
    static menuMain* instance = new menuMain;
    return *instance;
}

// The new model is complete before g_scopedMenus points to it. Keeping the previous pointer lets
// scopes nest.
ScopedMenus::ScopedMenus()
    : m_replaced(g_scopedMenus)
    , m_model(new menuMain)
{
    g_scopedMenus = m_model.get();
}

ScopedMenus::~ScopedMenus()
{
    // The old pointer goes back before the model is deleted, so Instance() cannot return a model
    // that is being destroyed. Nested scopes must end in the reverse order of their creation, or a
    // pointer to a deleted model would be restored.
    g_scopedMenus = m_replaced;
    m_model.reset();
}

menuMain::menuMain()
{
    // The order of these calls is the order of the menus in the bar, because addMenu appends to
    // m_menus and CreateMenuBar walks that list.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    m_lookup.emplace([this](const QString& name) { return Item(name); });
    // A filter on the application object sees the events of the main thread's objects before they
    // do. The application object must therefore exist before the model is built.
    qApp->installEventFilter(this);
}

menuMain::~menuMain()
{
    // The lookup ends before the menus go, so that no name reaches an item being deleted.
    m_lookup.reset();
    // The top menus have no parent, so they are deleted here. Each takes its own actions with it,
    // and the Edit menu also takes the Speech submenu.
    qDeleteAll(m_menus);
}

QMenu* menuMain::addMenu(const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // A menu is registered through its title action, from which Menu() finds the way back to the
    // menu. No kind is stored, so ItemKind answers MenuItem for it.
    m_items.insert(key(name), menu->menuAction());
    m_autoEnable.insert(key(name), true);
    m_menus.append(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] { RunEnablePass(true); });
    return menu;
}

QAction* menuMain::addItem(const QString& menuName, const QString& name, Kind kind, const QString& caption,
    const QString& shortcut, bool autoEnable, bool visible)
{
    // The menu must have been added under this name already, since the result is used at once.
    QMenu* menu = Menu(menuName);
    QAction* item = nullptr;
    if (caption == QLatin1String("-")) {
        item = menu->addSeparator();
    } else {
        item = menu->addAction(caption);
        item->setShortcut(QKeySequence(shortcut));
        // Only the main window carries the menu bar, yet its shortcuts serve whichever window is in front (Close,
        // Preferences, Quit), as long as no modal window shuts the main window out.
        item->setShortcutContext(Qt::ApplicationShortcut);
        // Indexed by Kind, so the entries must stay in the order of that enum: PrefsMenuItem is 2
        // and picks PreferencesRole. Plain items get NoRole explicitly, because Qt's default is to
        // guess a role from the caption.
        static const QAction::MenuRole roles[]
            = { QAction::NoRole, QAction::QuitRole, QAction::PreferencesRole, QAction::ApplicationSpecificRole };
        item->setMenuRole(roles[kind]);
        // The name is captured by value, as the signal fires long after the parameter is gone. The
        // index is left at its default of 0.
        connect(item, &QAction::triggered, this, [this, name] { Perform(name); });
    }
    item->setObjectName(name);
    item->setVisible(visible);
    // Starts in the same state that every enable pass restores before others adjust it.
    item->setEnabled(autoEnable);
    m_items.insert(key(name), item);
    m_autoEnable.insert(key(name), autoEnable);
    m_kinds.insert(key(name), kind);
    return item;
}

// The boolean after the shortcut is autoEnable. Choose Images and Close pass false, so each reset
// disables them and a later step of the pass has to turn them on, whereas Quit comes back enabled.
void menuMain::Untitled0()
{
    const QString m = QStringLiteral("FileMenu");
    addMenu(m, QStringLiteral("&File"));
    addItem(m, QStringLiteral("FileChooseImages"), MenuItem, QStringLiteral("Choose Images..."),
        QStringLiteral("Ctrl+O"), false);
    addItem(m, QStringLiteral("UntitledSeparator3"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("FileClose"), MenuItem, QStringLiteral("Close"), QStringLiteral("Ctrl+W"), false);
    addItem(m, QStringLiteral("UntitledSeparator"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("FileQuit"), QuitMenuItem, QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"), true);
}

void menuMain::Untitled1()
{
    const QString m = QStringLiteral("EditMenu");
    addMenu(m, QStringLiteral("&Edit"));
    addItem(m, QStringLiteral("EditUndo"), MenuItem, QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"), true);
    addItem(m, QStringLiteral("UntitledMenu1"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("EditCut"), MenuItem, QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"), true);
    addItem(m, QStringLiteral("EditCopy"), MenuItem, QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"), true);
    addItem(m, QStringLiteral("EditPaste"), MenuItem, QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"), true);
    addItem(m, QStringLiteral("EditClear"), MenuItem, QStringLiteral("&Delete"), {}, true);
    addItem(
        m, QStringLiteral("EditSelectAll"), MenuItem, QStringLiteral("Select &All"), QStringLiteral("Ctrl+A"), true);
    addItem(m, QStringLiteral("UntitledSeparator2"), MenuItem, QStringLiteral("-"), {}, true);
    // The Speech submenu hangs from its item in the Edit menu.
    auto* speech = new QMenu(QStringLiteral("Speech"), Menu(m));
    speech->setObjectName(QStringLiteral("EditSpeech"));
    QAction* speechItem = Menu(m)->addMenu(speech);
    speechItem->setObjectName(QStringLiteral("EditSpeech"));
    // The enable pass skips items that carry a submenu, so it does not reset this state.
    speechItem->setEnabled(false);
    // addItem makes no submenus, so this one is registered by hand. Without the entry,
    // Menu("EditSpeech") would be nullptr and the two items below could not be added.
    m_items.insert(key(QStringLiteral("EditSpeech")), speechItem);
    m_autoEnable.insert(key(QStringLiteral("EditSpeech")), false);
    addItem(QStringLiteral("EditSpeech"), QStringLiteral("SpeechStartSpeaking"), MenuItem,
        QStringLiteral("Start Speaking"), {}, false);
    addItem(QStringLiteral("EditSpeech"), QStringLiteral("SpeechStopSpeaking"), MenuItem,
        QStringLiteral("Stop Speaking"), {}, false);
    addItem(m, QStringLiteral("UntitledMenu0"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("EditPreferences"), PrefsMenuItem, QStringLiteral("Preferences..."),
        QStringLiteral("Ctrl+,"), false);
    addItem(
        m, QStringLiteral("EditSpecialCharactersCarbon"), MenuItem, QStringLiteral("Special Characters..."), {}, false);
}

void menuMain::Untitled2()
{
    const QString m = QStringLiteral("ViewMenu");
    addMenu(m, QStringLiteral("View"));
    addItem(m, QStringLiteral("ViewCustomizeToolbar"), MenuItem, QStringLiteral("Customize Toolbar..."), {}, false);
    addItem(m, QStringLiteral("ViewHideShowToolbar"), MenuItem, QStringLiteral("Show Toolbar"),
        QStringLiteral("Ctrl+|"), false);
}

void menuMain::Untitled3()
{
    addMenu(QStringLiteral("PresetsMenu"), QStringLiteral("Presets"));
}

void menuMain::Untitled4()
{
    const QString m = QStringLiteral("WindowMenu");
    addMenu(m, QStringLiteral("Window"));
    addItem(m, QStringLiteral("WindowMinimize"), MenuItem, QStringLiteral("Minimize"), QStringLiteral("Ctrl+M"), false);
    addItem(m, QStringLiteral("WindowZoom"), MenuItem, QStringLiteral("Zoom"), {}, false);
    addItem(m, QStringLiteral("UntitledSeparator0"), MenuItem, QStringLiteral("-"), {}, false);
    addItem(m, QStringLiteral("WindowTarnwick"), MenuItem, QStringLiteral("Tarnwick"), QStringLiteral("Ctrl+1"), false);
    addItem(m, QStringLiteral("UntitledSeparator4"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("WindowBringAlltoFront"), MenuItem, QStringLiteral("Bring All to Front"), {}, false);
    addItem(m, QStringLiteral("UntitledSeparator1"), MenuItem, QStringLiteral("-"), {}, false);
    // The template sits in both maps: by name in m_items and as index 0 in m_windowArray. Members
    // added at run time go only into the second, so a lookup by the name "WindowArray" finds the
    // template.
    QAction* templ = addItem(m, QStringLiteral("WindowArray"), MenuItem, QString(), {}, false);
    m_windowArray.insert(0, templ);
}

void menuMain::Untitled5()
{
    const QString m = QStringLiteral("HelpMenu");
    addMenu(m, QStringLiteral("Help"));
    addItem(m, QStringLiteral("HelpHelp"), MenuItem, QStringLiteral("Tarnwick Help"), QStringLiteral("Ctrl+?"), false);
    addItem(m, QStringLiteral("OfficialHelpDivider"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("HelpVisitWebsite"), MenuItem, QStringLiteral("Visit Website"), {}, true);
    addItem(m, QStringLiteral("HelpFreeStuff"), MenuItem, QStringLiteral("Free Stuff"), {}, true);
    addItem(m, QStringLiteral("HelpFacebook"), MenuItem, QStringLiteral("Facebook"), {}, true);
    addItem(m, QStringLiteral("HelpTwitter"), MenuItem, QStringLiteral("Twitter"), {}, true);
    addItem(m, QStringLiteral("UntitledSeparator6"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("HelpReleaseNotes"), MenuItem, QStringLiteral("Release Notes"), {}, false);
    // The last argument builds this item hidden. The enable pass sets only the enabled state, so
    // enabling the item would not show it.
    addItem(m, QStringLiteral("HelpReportaBug"), MenuItem, QStringLiteral("Report a Bug..."), {}, false, false);
    addItem(m, QStringLiteral("UntitledSeparator5"), MenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("HelpAbout"), AppleMenuItem, QStringLiteral("About Tarnwick"), {}, false);
    // For a separator the kind is merely recorded; addItem sets a menu role only on items with a
    // caption.
    addItem(m, QStringLiteral("HelpDivider"), AppleMenuItem, QStringLiteral("-"), {}, true);
    addItem(m, QStringLiteral("HelpCheckforUpdates"), AppleMenuItem, QStringLiteral("Check for Updates"), {}, false);
    addItem(m, QStringLiteral("OfficialEndHelpDivider"), AppleMenuItem, QStringLiteral("-"), {}, false);
}

QAction* menuMain::Item(const QString& name) const
{
    // The map holds guarded pointers, so an item deleted elsewhere reads as nullptr, just like an
    // unknown name.
    return m_items.value(key(name)).data();
}

menuMain::Kind menuMain::ItemKind(const QString& name) const
{
    return m_kinds.value(key(name), MenuItem);
}

// Goes through the title action, so the name of a plain item gives nullptr as well.
QMenu* menuMain::Menu(const QString& name) const
{
    QAction* item = Item(name);
    return item ? item->menu() : nullptr;
}

bool menuMain::AutoEnable(const QString& name) const
{
    return m_autoEnable.value(key(name), false);
}

// Deleting an action also takes it off its menu, and deleting nullptr for an unknown name does
// nothing. AutoEnable and ItemKind still answer for a removed name, as their entries stay.
void menuMain::RemoveItem(const QString& name)
{
    delete m_items.take(key(name)).data();
}

QAction* menuMain::WindowArray(int index) const
{
    return m_windowArray.value(index).data();
}

QAction* menuMain::AddWindowArrayMember()
{
    // One past the highest index in use, so gaps are not filled: with 0, 1 and 3 present the next
    // is 4. Closing the highest member frees its number for reuse.
    const int index = m_windowArray.isEmpty() ? 1 : m_windowArray.lastKey() + 1;
    auto* member = new QAction(Menu(QStringLiteral("WindowMenu")));
    member->setObjectName(QStringLiteral("WindowArray"));
    member->setEnabled(false);
    Menu(QStringLiteral("WindowMenu"))->addAction(member);
    // All members share one command name, so the captured index is what tells the handler which
    // one was chosen.
    connect(member, &QAction::triggered, this, [this, index] { Perform(QStringLiteral("WindowArray"), index); });
    m_windowArray.insert(index, member);
    return member;
}

void menuMain::CloseWindowArrayMember(QAction* member)
{
    // Index 0 is passed over, so the template cannot be closed this way. The loop must end after
    // the erase, which invalidates the iterator.
    for (auto it = m_windowArray.begin(); it != m_windowArray.end(); ++it)
        if (it.key() != 0 && it.value() == member) {
            m_windowArray.erase(it);
            delete member;
            return;
        }
}

// QMenuBar::addMenu does not take ownership, so many bars can show the same menus and deleting a
// bar leaves them alive.
std::unique_ptr<QMenuBar> menuMain::CreateMenuBar() const
{
    auto bar = std::make_unique<QMenuBar>();
    for (QMenu* menu : m_menus)
        bar->addMenu(menu);
    return bar;
}

void menuMain::AttachTo(WindowVBK* window) const
{
    // release() gives up ownership, so from here on the window is responsible for the bar.
    window->SetMenuBarVBK(CreateMenuBar().release());
}

// Binding a name a second time replaces its earlier handler.
void menuMain::AddMenuHandler(const QString& name, Handler handler)
{
    m_handlers.insert(key(name), std::move(handler));
}

void menuMain::RunEnablePass(bool rebuild)
{
    // Everything returns to its default first; otherwise an item enabled for one window would stay
    // enabled for the next. Deleted items and submenu titles are skipped.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value() && !it.value()->menu())
            it.value()->setEnabled(m_autoEnable.value(it.key()));
    WindowVBK* window = frontWindow();
    QWidget* focus = focusIn(window);
    StandardEditCommands::ResetItems(*this);
    if (EnableMenuItems)
        EnableMenuItems(rebuild);
    if (window)
        window->Event_EnableMenuItems();
    // The focused control comes last, so its say on an Edit item overrides what the application or
    // the window set before.
    StandardEditCommands::EnableItems(*this, focus);
}

// The first taker ends the search. Only the bound handler receives the index; the focused control
// and the window are given just the name.
bool menuMain::Perform(const QString& name, int index)
{
    WindowVBK* window = frontWindow();
    if (StandardEditCommands::Perform(focusIn(window), name))
        return true;
    if (window && window->HandleMenuItem(name))
        return true;
    // The handler is copied out of the map, so it stays intact even if it rebinds its own name
    // while running. An unbound name gives an empty handler, and the answer is then false.
    const Handler handler = m_handlers.value(key(name));
    return handler && handler(index);
}

// Disabled items count as well: an item may be disabled only because of the last pass, and the new
// pass that could enable it depends on this answer.
bool menuMain::isMenuShortcut(const QKeyCombination& keys) const
{
    const QKeySequence pressed(keys);
    for (const QPointer<QAction>& item : m_items)
        if (item && !item->shortcut().isEmpty() && item->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

// The toolkit matches a shortcut only against enabled items, so the pass runs just before it looks.
bool menuMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // The shortcuts set in the menus above all include a modifier, so plain typing avoids the
        // search through every item.
        if (keyEvent->modifiers() != Qt::NoModifier && isMenuShortcut(keyEvent->keyCombination()))
            RunEnablePass(false);
    }
    // The event is not consumed, so Qt goes on to match the shortcut against the items just
    // enabled.
    return QObject::eventFilter(watched, event);
}
