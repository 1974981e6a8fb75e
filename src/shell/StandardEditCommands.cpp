/*
 * Works out which Edit menu items fit the focused control and carries out the one chosen.
 * ResetItems switches the six editing items off, EnableItems then switches on those that apply,
 * and Perform runs a command by its item name. No state is kept between calls: each looks afresh
 * at the widget it is handed. Two kinds of control are served: those implementing
 * EditCommandTarget, found by walking up from the focus, and the toolkit's own line, rich text and
 * plain text editors.
 */
#include "shell/StandardEditCommands.h"

#include "shell/menuMain.h"
#include "ui/controls/EditCommandTarget.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace StandardEditCommands {

namespace {

// Declared here so that they hide the menu bar's accessors of the same names (menuMainItems.h).
using EditMenuItems::EditClear;
using EditMenuItems::EditCopy;
using EditMenuItems::EditCut;
using EditMenuItems::EditPaste;
using EditMenuItems::EditSelectAll;
using EditMenuItems::EditUndo;
using EditMenuItems::SpeechStartSpeaking;
using EditMenuItems::SpeechStopSpeaking;

// The control that answers for the focus: the focused widget or the nearest parent with its own edit commands.
EditCommandTarget* targetOf(QWidget* focus)
{
    // The walk includes the window itself and ends there, so a dialog's commands never come from
    // the window that owns it. A null focus gives null.
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* target = dynamic_cast<EditCommandTarget*>(w))
            return target;
    return nullptr;
}

// What the focused text widget can do, in one form for the three kinds.
struct TextState
{
    // Filled by position in textState, so the order of these fields must match the initializer
    // lists there.
    bool text = false;
    bool selection = false;
    bool editable = false;
    bool copyable = true;
    bool undo = false;
};

// False means the widget is none of the three editors, and state is left untouched.
bool textState(QWidget* focus, TextState& state)
{
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        // A field that hides what is typed counts as not copyable, which keeps both Cut and Copy
        // off even with text selected.
        state = { !field->text().isEmpty(), field->hasSelectedText(), !field->isReadOnly(),
            field->echoMode() == QLineEdit::Normal, field->isUndoAvailable() };
        return true;
    }
    if (auto* area = qobject_cast<QTextEdit*>(focus)) {
        state = { !area->document()->isEmpty(), area->textCursor().hasSelection(), !area->isReadOnly(), true,
            area->document()->isUndoAvailable() };
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        state = { !plain->document()->isEmpty(), plain->textCursor().hasSelection(), !plain->isReadOnly(), true,
            plain->document()->isUndoAvailable() };
        return true;
    }
    return false;
}

bool clipboardHasText()
{
    // The clipboard may have no data object at all, hence the null test.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Only ever switches on; a false condition leaves the item as it was. The off state has to come
// from ResetItems beforehand.
void enable(const menuMain& bar, const QString& name, bool on)
{
    if (QAction* item = bar.Item(name); item && on)
        item->setEnabled(true);
}

// Delete is absent because the editors do it differently; Perform handles it before coming here.
// Any other name, such as a Speech item, gives false.
template <typename Editor> bool perform(Editor* editor, const QString& name)
{
    if (name == EditUndo)
        editor->undo();
    else if (name == EditCut)
        editor->cut();
    else if (name == EditCopy)
        editor->copy();
    else if (name == EditPaste)
        editor->paste();
    else if (name == EditSelectAll)
        editor->selectAll();
    else
        return false;
    return true;
}

} // namespace

void ResetItems(const menuMain& bar)
{
    for (const QString& name : { EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll })
        if (QAction* item = bar.Item(name))
            item->setEnabled(false);
}

void EnableItems(const menuMain& bar, QWidget* focus)
{
    // An editable combo box is judged by its inner line edit; one without a line edit offers no
    // text commands.
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    TextState state;
    if (textState(focus, state)) {
        enable(bar, EditUndo, state.editable && state.undo);
        enable(bar, EditCut, state.editable && state.selection && state.copyable);
        enable(bar, EditCopy, state.selection && state.copyable);
        enable(bar, EditPaste, state.editable && clipboardHasText());
        enable(bar, EditClear, state.editable && state.selection);
        enable(bar, EditSelectAll, state.text);
    }
    // Runs after the text rules so that the control's own decision replaces theirs.
    if (EditCommandTarget* target = targetOf(focus))
        target->EnableMenuItemsVBK([&bar](const QString& name) { return bar.Item(name); });
    // The Speech submenu opens when one of its items can be used.
    if (QAction* speech = bar.Item(QStringLiteral("EditSpeech"))) {
        // Read only after the target has set the two items. With Start off and Stop on, the
        // submenu still opens.
        const QAction* start = bar.Item(SpeechStartSpeaking);
        const QAction* stop = bar.Item(SpeechStopSpeaking);
        speech->setEnabled((start && start->isEnabled()) || (stop && stop->isEnabled()));
    }
}

bool Perform(QWidget* focus, const QString& name)
{
    // Asked with the original focus; when the target declines, the toolkit's editors get their
    // turn.
    if (EditCommandTarget* target = targetOf(focus); target && target->MenuItemAction(name))
        return true;
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        if (name == EditClear) {
            field->del();
            return true;
        }
        return perform(field, name);
    }
    auto clearSelection = [&name](auto* editor) {
        if (name != EditClear)
            return perform(editor, name);
        // textCursor() returns a copy, but it edits the same document, so it need not be set back.
        // Without a selection nothing changes.
        editor->textCursor().removeSelectedText();
        return true;
    };
    if (auto* area = qobject_cast<QTextEdit*>(focus))
        return clearSelection(area);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return clearSelection(plain);
    return false;
}

} // namespace StandardEditCommands
