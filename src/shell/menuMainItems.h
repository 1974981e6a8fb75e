#pragma once

class QAction;
class QMenu;

// The menu bar's items that code needs, one accessor each, named after the item: nullptr when the bar holds no
// such item (HelpCheckforUpdates is removed when update checking is not allowed).
QAction* OfficialEndHelpDivider();
QAction* HelpCheckforUpdates();
QAction* HelpAbout();
QAction* HelpReportaBug();
QAction* HelpReleaseNotes();
QAction* OfficialHelpDivider();
QAction* HelpHelp();
// The member of the window-entry set with that index (0 is the template), or nullptr.
QAction* WindowArray(int index);
QAction* WindowBringAlltoFront();
QAction* WindowTarnwick();
QAction* WindowZoom();
QAction* WindowMinimize();
// The Presets menu, which the presets builder fills at each menu-enable pass.
QMenu* PresetsMenu();
QAction* ViewHideShowToolbar();
QAction* ViewCustomizeToolbar();
QAction* EditPreferences();
QAction* SpeechStopSpeaking();
QAction* SpeechStartSpeaking();
QAction* EditSelectAll();
QAction* EditUndo();
QAction* FileClose();
