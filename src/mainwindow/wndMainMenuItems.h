/*
 * Keeps one list of menu item names with their kinds and generates a class of accessors from it.
 * The list is a macro that takes another macro, X, and applies it to each name and kind, so
 * whoever expands it decides what an entry becomes. The class below expands it into declarations,
 * and the source file expands it again into definitions, which keeps the two in step. The class
 * has no fields: a call goes straight to a look-up in the application's menu bar, and the kind
 * given in the list is checked there.
 */
#pragma once

// A forward declaration is enough here, since the accessors only hand out pointers. Code that
// calls something on a returned item has to include the QAction header itself, and has to test the
// pointer first, because a null answer is an ordinary result.
class QAction;

// Every item of the main window's menu bar with its class, in the order the bar is built.
#define TARNWICK_MAIN_MENU_ITEMS(X)                                                                                    \
    X(FileMenu, MenuItem)                                                                                              \
    X(FileChooseImages, MenuItem)                                                                                      \
    X(UntitledSeparator3, MenuItem)                                                                                    \
    X(FileClose, MenuItem)                                                                                             \
    X(UntitledSeparator, MenuItem)                                                                                     \
    X(FileQuit, QuitMenuItem)                                                                                          \
    X(EditMenu, MenuItem)                                                                                              \
    X(EditUndo, MenuItem)                                                                                              \
    X(UntitledMenu1, MenuItem)                                                                                         \
    X(EditCut, MenuItem)                                                                                               \
    X(EditCopy, MenuItem)                                                                                              \
    X(EditPaste, MenuItem)                                                                                             \
    X(EditClear, MenuItem)                                                                                             \
    X(EditSelectAll, MenuItem)                                                                                         \
    X(UntitledSeparator2, MenuItem)                                                                                    \
    X(EditSpeech, MenuItem)                                                                                            \
    X(SpeechStartSpeaking, MenuItem)                                                                                   \
    X(SpeechStopSpeaking, MenuItem)                                                                                    \
    X(UntitledMenu0, MenuItem)                                                                                         \
    X(EditPreferences, PrefsMenuItem)                                                                                  \
    X(EditSpecialCharactersCarbon, MenuItem)                                                                           \
    X(ViewMenu, MenuItem)                                                                                              \
    X(ViewCustomizeToolbar, MenuItem)                                                                                  \
    X(ViewHideShowToolbar, MenuItem)                                                                                   \
    X(PresetsMenu, MenuItem)                                                                                           \
    X(WindowMenu, MenuItem)                                                                                            \
    X(WindowMinimize, MenuItem)                                                                                        \
    X(WindowZoom, MenuItem)                                                                                            \
    X(UntitledSeparator0, MenuItem)                                                                                    \
    X(WindowTarnwick, MenuItem)                                                                                        \
    X(UntitledSeparator4, MenuItem)                                                                                    \
    X(WindowBringAlltoFront, MenuItem)                                                                                 \
    X(UntitledSeparator1, MenuItem)                                                                                    \
    X(HelpMenu, MenuItem)                                                                                              \
    X(HelpHelp, MenuItem)                                                                                              \
    X(OfficialHelpDivider, MenuItem)                                                                                   \
    X(HelpVisitWebsite, MenuItem)                                                                                      \
    X(HelpFreeStuff, MenuItem)                                                                                         \
    X(HelpFacebook, MenuItem)                                                                                          \
    X(HelpTwitter, MenuItem)                                                                                           \
    X(UntitledSeparator6, MenuItem)                                                                                    \
    X(HelpReleaseNotes, MenuItem)                                                                                      \
    X(HelpReportaBug, MenuItem)                                                                                        \
    X(UntitledSeparator5, MenuItem)                                                                                    \
    X(HelpAbout, AppleMenuItem)                                                                                        \
    X(HelpDivider, AppleMenuItem)                                                                                      \
    X(HelpCheckforUpdates, AppleMenuItem)                                                                              \
    X(OfficialEndHelpDivider, AppleMenuItem)

// The main window's accessors of its menu bar's items, one per item and named after it (WindowArray takes the
// index of the wanted member). Each finds its item by name anywhere in the bar and answers nullptr when the bar
// holds no such item, or holds it as another class. An accessor changes nothing.
class wndMainMenuItems
{
public:
// The list hands two arguments to X, so this macro must accept kind although a declaration has no
// use for it; the definitions compare it with the kind the bar reports. For example, X(FileQuit,
// QuitMenuItem) becomes QAction* FileQuit() const; here, and QuitMenuItem leaves no trace in the
// class.
#define TARNWICK_DECLARE_MENU_ITEM(name, kind) QAction* name() const;
    // A new list entry gets its accessor declared here and defined in the source file without
    // further edits. Its name must be a valid identifier and occur once in the list, as a repeated
    // name would declare the same member twice and fail to compile; its kind must be an enumerator
    // of menuMain::Kind. Removing an entry stops its callers from compiling, whereas an entry
    // spelled differently from the bar's item still compiles and shows only at run time, as
    // nullptr. The helper macro is undefined right after use, while the list itself stays defined
    // for the source file.
    TARNWICK_MAIN_MENU_ITEMS(TARNWICK_DECLARE_MENU_ITEM)
#undef TARNWICK_DECLARE_MENU_ITEM
    QAction* WindowArray(int index) const;
};
