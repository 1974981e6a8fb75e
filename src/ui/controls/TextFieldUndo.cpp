/*
 * Keeps a line edit's undo history as whole-text snapshots and offers keys, menu commands, focus
 * changes and presses to the owner's callbacks before, or in place of, Qt's own handling. Typing,
 * undo, validation and replacement all reach handleTextChange through textChanged, which runs
 * inside the call that changed the text. That method compares with m_lastText, adds a snapshot
 * unless m_undoing is set, and raises TextChange. Undo treats the last snapshot as the present
 * text, so it needs at least two. OpenControl reads URLField and starts the history, so the
 * properties must be set before it runs.
 */
#include "ui/controls/TextFieldUndo.h"

#include "platform/ShowURL.h"
#include "platform/Speech.h"
#include "platform/TextCompare.h"
#include "platform/URLCoding.h"
#include "ui/controls/TextControlSupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The present text takes one place, so 21 snapshots allow at most 20 undo steps.
constexpr int kMaxSnapshots = 21;

} // namespace

TextFieldUndo::TextFieldUndo(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { handleTextChange(); });
}

void TextFieldUndo::OpenControl()
{
    if (m_opened)
        return;
    // Set before the rest, so that a show or a second call made from the Open handler does not
    // repeat the set-up.
    m_opened = true;
    if (URLField) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setTextColour(0x0000FF);
    }
    // Comes before Open: text set by an Open handler is then a change on top of the first snapshot
    // and can be undone.
    ResetHistory();
    if (Open)
        Open();
}

void TextFieldUndo::showEvent(QShowEvent* e)
{
    OpenControl();
    QLineEdit::showEvent(e);
}

void TextFieldUndo::ResetHistory()
{
    // A single entry means there is nothing to undo, since undoAction wants two.
    m_undoString = QStringList { text() };
}

int TextFieldUndo::SelStart() const
{
    // selectionStart() is -1 when nothing is selected, hence the fallback to the cursor.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextFieldUndo::SelLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void TextFieldUndo::SetSelection(int start, int length)
{
    // Placing the cursor also drops the present selection, which is how a length of zero or less
    // is honoured.
    if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(start);
}

void TextFieldUndo::handleTextChange()
{
    const QString current = text();
    // The text set by an undo must not become a new snapshot, or the history would grow instead of
    // shrinking.
    if (!m_undoing && !TextCompare::EqualsText(current, m_lastText)) {
        m_undoString << current;
        while (m_undoString.size() > kMaxSnapshots)
            m_undoString.removeFirst();
    }
    // A trailing line ending acts as Enter. The setText below runs this whole method again before
    // it returns, so TextChange is raised first by the nested run, then comes Action, then
    // TextChange once more from this run.
    if (const int ending = TextControlSupport::TrailingLineEndingLength(current)) {
        // The nested change handling records the shortened text.
        setText(current.left(current.length() - ending));
        setCursorPosition(int(text().length()));
        if (Action)
            Action();
    }
    m_lastText = text();
    if (TextChange)
        TextChange();
}

void TextFieldUndo::undoAction()
{
    if (m_undoString.size() < 2 || isReadOnly())
        return;
    m_undoing = true;
    // With the snapshots a, ab, abc the entry at size - 2 is ab. It becomes the text first, then
    // abc is removed, which leaves a, ab with the last entry again matching the field.
    setText(m_undoString.at(m_undoString.size() - 2));
    m_undoString.removeLast();
    setCursorPosition(int(text().length()));
    m_undoing = false;
}

void TextFieldUndo::ValidateFieldVBK()
{
    const QString target = Modes.ValidatedText(text());
    // Setting an equal text would still move the cursor to the end and drop the selection. A
    // corrected text goes through handleTextChange and so can be undone.
    if (target != text())
        setText(target);
}

void TextFieldUndo::StyleReplace(const QString& find, const QString& replacement)
{
    replaceThroughSelection(find, replacement, false);
}

void TextFieldUndo::StyleReplaceAll(const QString& find, const QString& replacement)
{
    replaceThroughSelection(find, replacement, true);
}

void TextFieldUndo::replaceThroughSelection(const QString& find, const QString& replacement, bool all)
{
    // Qt's insert() works on a read-only field too, so the guard has to be here.
    if (isReadOnly())
        return;
    TextControlSupport::ReplaceThroughSelection([this] { return text(); },
        [this](int start, int length, const QString& with) {
            // insert() replaces what is selected, so each replacement that changes the text passes
            // through handleTextChange by itself and can add its own snapshot.
            setSelection(start, length);
            insert(with);
        },
        find, replacement, all);
}

// Menus ----------------------------------------------------------------------------------------------------------

void TextFieldUndo::EnableMenuItemsVBK(const MenuItemLookup& item)
{
    using namespace EditMenuItems;
    // Undo and the speech items are only ever switched on here, never off; Select All is set both
    // ways.
    if (QAction* undo = item(EditUndo); undo && !isReadOnly() && m_undoString.size() >= 2)
        undo->setEnabled(true);
    if (QAction* all = item(EditSelectAll))
        all->setEnabled(!text().isEmpty() && SelLength() != text().length());
    // A hidden password is never read aloud.
    const bool speech = Speech::Available() && !Password();
    if (QAction* start = item(SpeechStartSpeaking); start && speech && !text().isEmpty())
        start->setEnabled(true);
    if (QAction* stop = item(SpeechStopSpeaking); stop && speech)
        stop->setEnabled(true);
    // Raised last, so the owner can override the states chosen above.
    if (EnableMenuItems)
        EnableMenuItems();
}

bool TextFieldUndo::MenuItemAction(const QString& name)
{
    using namespace EditMenuItems;
    if (name == EditSelectAll)
        return EditSelectAllAction();
    if (name == EditUndo)
        return EditUndoAction();
    if (name == SpeechStartSpeaking) {
        // For a password nothing is spoken, yet the command still counts as handled.
        if (!Password())
            TextControlSupport::StartSpeaking(selectedText(), text());
        return true;
    }
    if (name == SpeechStopSpeaking) {
        TextControlSupport::StopSpeaking();
        return true;
    }
    return false;
}

bool TextFieldUndo::EditSelectAllAction()
{
    selectAll();
    return true;
}

bool TextFieldUndo::EditUndoAction()
{
    undoAction();
    return true;
}

// Keys -----------------------------------------------------------------------------------------------------------

bool TextFieldUndo::event(QEvent* e)
{
    // Undo and redo are ours even when the menu bar holds their shortcuts.
    if (TextControlSupport::ClaimShortcut(e, { QKeySequence::Undo, QKeySequence::Redo }))
        return true;
    return QLineEdit::event(e);
}

void TextFieldUndo::keyPressEvent(QKeyEvent* e)
{
    using namespace EditMenuItems;
    // This class's MenuItemAction answers false for Cut and Paste, so those keys go on to the
    // later steps; the entries let a subclass that answers true take them over. Undo answers true
    // even with an empty history, which keeps Qt's built-in undo from running.
    const struct
    {
        QKeySequence::StandardKey key;
        const QString& item;
    } shortcuts[] = { { QKeySequence::Undo, EditUndo }, { QKeySequence::SelectAll, EditSelectAll },
        { QKeySequence::Cut, EditCut }, { QKeySequence::Paste, EditPaste } };
    for (const auto& s : shortcuts) {
        if (e->matches(s.key) && MenuItemAction(s.item)) {
            e->accept();
            return;
        }
    }
    if (e->matches(QKeySequence::Redo)) {
        e->accept(); // the history has no redo
        return;
    }
    // Command combinations skip handleKey, so neither KeyDown nor the input modes see them.
    if (!TextControlSupport::IsCommandKey(e) && handleKey(TextControlSupport::KeyText(e))) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// True consumes the key.
bool TextFieldUndo::handleKey(const QString& key)
{
    // The owner comes first: a key it takes reaches neither the Enter capture nor the input modes.
    if (KeyDown && KeyDown(key))
        return true;
    // -1 stands for a key without text and matches neither Enter code. A captured Enter is
    // consumed even when no Action is assigned.
    const int code = key.isEmpty() ? -1 : key.at(0).unicode();
    if (CaptureEnterKey && (code == 13 || code == 3)) {
        if (Action)
            Action();
        return true;
    }
    return Modes.RefusesKey(key, text(), SelStart());
}

// Focus ----------------------------------------------------------------------------------------------------------

void TextFieldUndo::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A contextual menu borrows the focus without the field losing it.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = true;
    if (GotFocus)
        GotFocus();
}

void TextFieldUndo::focusOutEvent(QFocusEvent* e)
{
    // Read before the base call, because QLineEdit drops the selection on most focus losses.
    const int start = SelStart();
    const bool hadSelection = SelLength() > 0;
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = false;
    if (hadSelection)
        setCursorPosition(start);
    // Validation precedes LostFocus, so the owner's handler reads the corrected text.
    ValidateFieldVBK();
    if (LostFocus)
        LostFocus();
}

// Mouse ----------------------------------------------------------------------------------------------------------

bool TextFieldUndo::handleMouseDown(int x, int y)
{
    // The owner's handlers have priority; Ctrl on a non-empty address field is looked at only when
    // they leave the press alone.
    if (TextControlSupport::MouseDownVBK(LastMouseDownTicks, MouseDown, DoubleClick, QPoint(x, y)))
        return true;
    if (URLField && !text().isEmpty() && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) {
        setTextColour(0xFF0000);
        return true;
    }
    return false;
}

void TextFieldUndo::handleMouseUp()
{
    if (!URLField)
        return;
    setTextColour(0x0000FF);
    const QString t = text();
    QString url;
    if (t.contains(QLatin1Char('@')))
        url = QStringLiteral("mailto:") + URLCoding::EncodingToURLMBS(t);
    else if (t.contains(QLatin1String("://")))
        url = t;
    else
        url = QStringLiteral("http://") + t;
    ShowURL(url);
}

void TextFieldUndo::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Remembered until the release, so that Qt sees either both halves of a click or neither.
    m_pressTaken = handleMouseDown(p.x(), p.y());
    if (m_pressTaken) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TextFieldUndo::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a pair is a press like any other; the tick rule decides what it is.
    mousePressEvent(e);
}

void TextFieldUndo::mouseMoveEvent(QMouseEvent* e)
{
    // A taken press must not start a drag selection.
    if (!m_pressTaken)
        QLineEdit::mouseMoveEvent(e);
}

void TextFieldUndo::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_pressTaken) {
        m_pressTaken = false;
        handleMouseUp();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TextFieldUndo::setTextColour(QRgb rgb)
{
    QPalette p = palette();
    // Without a colour group this sets the active, inactive and disabled text alike. QColor(QRgb)
    // ignores the alpha byte, so 0x0000FF is opaque blue.
    p.setColor(QPalette::Text, QColor(rgb));
    setPalette(p);
}

// The framework's own contextual menu, its Undo made ours and its Redo removed.
void TextFieldUndo::contextMenuEvent(QContextMenuEvent* e)
{
    // The caller owns the standard menu; it is destroyed when this method ends.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt names its items only by their (translated) texts.
    const QString undoText = QCoreApplication::translate("QLineEdit", "&Undo");
    const QString redoText = QCoreApplication::translate("QLineEdit", "&Redo");
    // actions() returns a copy of the list, so removing an item inside the loop is allowed. The
    // texts are matched by their start because Qt may append the shortcut.
    for (QAction* a : menu->actions()) {
        if (a->text().startsWith(undoText)) {
            // Cuts the link to Qt's built-in undo, which knows nothing of the snapshots, before
            // ours is connected.
            a->disconnect();
            a->setEnabled(!isReadOnly() && m_undoString.size() >= 2);
            connect(a, &QAction::triggered, this, [this] { EditUndoAction(); });
        } else if (a->text().startsWith(redoText)) {
            menu->removeAction(a);
        }
    }
    TextControlSupport::PopUp(*menu, e->globalPos());
}
