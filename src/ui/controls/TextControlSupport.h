#pragma once

#include "platform/Seam.h"

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QEvent;
class QKeyEvent;
class QMenu;

// What the text controls share: keys as the framework delivers them, line endings at the end of a text, replacing
// through the selection, speech of a selection and the contextual menus they pop up.
namespace TextControlSupport {

// The key as the framework's key events give it: one character whose code names the key for the editing keys
// (3 Enter, 8 Backspace, 9 Tab, 13 Return, 27 Escape, 28-31 left, right, up, down, 127 forward Delete, 1 Home,
// 4 End, 11 Page Up, 12 Page Down), else the typed text (empty for keys that type nothing).
QString KeyText(const QKeyEvent* event);
// A press with Ctrl (the command key) is a menu shortcut, never a typed key.
bool IsCommandKey(const QKeyEvent* event);
// Accepts a shortcut override for one of `keys`, so that the key comes to the control as a key press even when the
// menu bar holds it as a shortcut; true when it did.
bool ClaimShortcut(QEvent* event, std::initializer_list<QKeySequence::StandardKey> keys);

// A mouse press as the text controls take it: its time (ticks) goes into `lastMouseDownTicks`, the owner's
// `mouseDown` is asked first (true: the owner took the press, and the answer is true); otherwise a press at most 60
// ticks after the previous one raises `doubleClick` and leaves -1 behind, so that a third press starts afresh. The
// first press (`lastMouseDownTicks` still 0) has no previous one.
bool MouseDownVBK(double& lastMouseDownTicks, const std::function<bool(int, int)>& mouseDown,
    const std::function<void(int, int)>& doubleClick, QPoint at);

// The length of the one line ending at the end of the text: 2 for CR LF, 1 for a lone CR or LF, else 0.
int TrailingLineEndingLength(const QString& text);

// Finds `find` (letter case ignored) and replaces it through the control's selection: the first occurrence, or with
// `all` every occurrence present, each next search starting behind the inserted text. An empty `find` replaces
// nothing (a search for the empty text would match forever).
void ReplaceThroughSelection(const std::function<QString()>& text,
    const std::function<void(int start, int length, const QString& replacement)>& replace, const QString& find,
    const QString& replacement, bool all);

// "Start Speaking": the selection when there is one, else the whole text, interrupting any speech. "Stop Speaking"
// speaks a single space with interruption, which ends the speech in progress.
void StartSpeaking(const QString& selected, const QString& text);
void StopSpeaking();

// Shows a contextual menu at a global position; the chosen item is triggered and returned (nil when none). Tests
// put in a handler of their own (ScopedPopUpHandler) so that no menu ever blocks.
using PopUpHandler = std::function<QAction*(QMenu& menu, QPoint globalPos)>;
QAction* PopUp(QMenu& menu, QPoint globalPos);

} // namespace TextControlSupport

class ScopedPopUpHandler : Seam<TextControlSupport::PopUpHandler>::Scoped
{
public:
    explicit ScopedPopUpHandler(TextControlSupport::PopUpHandler handler);
};
