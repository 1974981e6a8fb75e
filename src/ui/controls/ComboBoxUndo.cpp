/*
 * Runs an editable combo box whose undo works on snapshots of the whole text.
 * ForceCheckTextChanged compares the text with the last one recorded, adds a snapshot and tells
 * the owner; losing the focus triggers it. UndoAction steps back through undoString, whose last
 * entry stands for the current text. An event filter on the line edit supplies the context menu,
 * and HandleItem applies the chosen entry. The owner's callbacks are optional and are tested
 * before they are called.
 */
#include "ui/controls/ComboBoxUndo.h"

#include "graphics/ui/ExtensionMenu.h"
#include "platform/Speech.h"
#include "platform/TextCompare.h"
#include "ui/controls/TextControlSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

ComboBoxUndo::ComboBoxUndo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // NoInsert keeps Return from adding the typed text as a row, and without a completer Qt does
    // not fill in what is being typed.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // The framework's form gives the text while it constructs the control; here the form sets it afterwards,
        // so until the first show the text still counts as the one at construction.
        if (!m_shown) {
            LastChangedText = Text();
            ResetHistory();
        }
        if (TextChanged)
            TextChanged();
    });
    LastChangedText = Text();
    ResetHistory();
}

int ComboBoxUndo::SelStart() const
{
    const QLineEdit* edit = lineEdit();
    // selectionStart answers -1 without a selection, so the cursor position stands in for it.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int ComboBoxUndo::SelLength() const
{
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionLength() : 0;
}

void ComboBoxUndo::ResetHistory()
{
    // Holds a single entry, the current text. UndoAction needs two, so nothing can be undone until
    // a change is recorded.
    undoString = QStringList { Text() };
}

void ComboBoxUndo::ForceCheckTextChanged()
{
    if (TextCompare::EqualsText(Text(), LastChangedText))
        return;
    // While UndoAction runs, a check of the text must not append the restored text as a new step.
    if (!Undoing)
        undoString << Text();
    // Stored before the callback, so that a check made from within TextChanged finds nothing new
    // and does not recurse.
    LastChangedText = Text();
    if (TextChanged)
        TextChanged();
}

void ComboBoxUndo::AddRowWithTagVBK(const QString& text, const QVariant& tag)
{
    // Adding a row never changes the text being edited.
    const QString editing = Text();
    {
        // Qt makes the first row of an empty combo box current, which overwrites the line. The
        // blocker keeps these passing changes from reaching the owner and from resetting the
        // history.
        const QSignalBlocker blocker(this);
        addItem(text, tag);
        // Clearing the index also empties the line, so the edited text has to be put back after
        // it.
        setCurrentIndex(-1);
        setEditText(editing);
    }
}

void ComboBoxUndo::UndoAction()
{
    if (undoString.size() < 2)
        return;
    Undoing = true;
    // The last entry counts as the text shown, so the one before it is restored: with A, AB, ABC
    // the line goes back to AB and the list becomes A, AB.
    Text(undoString.at(undoString.size() - 2));
    undoString.removeLast();
    lineEdit()->setCursorPosition(int(Text().length()));
    Undoing = false;
}

void ComboBoxUndo::PopulateBase(QMenu& base)
{
    const bool hasSelection = SelLength() > 0;
    auto append = [](QMenu& menu, const QString& text, bool enabled) {
        ExtensionMenu::AppendVBK(&menu, text, QString(), enabled, nullptr, false, QString(), true, -1);
    };
    append(base, QStringLiteral("Undo"), undoString.size() >= 2);
    ExtensionMenu::AddSeparatorVBK(&base);
    append(base, QStringLiteral("Cut"), hasSelection);
    append(base, QStringLiteral("Copy"), hasSelection);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    append(base, QStringLiteral("Paste"), clip && clip->hasText());
    append(base, QStringLiteral("Delete"), hasSelection);
    ExtensionMenu::AddSeparatorVBK(&base);
    append(base, QStringLiteral("Select All"), !Text().isEmpty() && SelLength() != Text().length());
    ExtensionMenu::AddSeparatorVBK(&base);
    // addMenu does not take ownership, so the submenu is made a child of base and is destroyed
    // with it.
    auto* speech = new QMenu(QStringLiteral("Speech"), &base);
    append(*speech, QStringLiteral("Start Speaking"), Speech::Available() && !Text().isEmpty());
    append(*speech, QStringLiteral("Stop Speaking"), Speech::Available());
    base.addMenu(speech);
}

void ComboBoxUndo::HandleItem(const QAction* item)
{
    // Entries are recognised by their text, so the names compared here must match those that
    // PopulateBase appends.
    auto is = [item](const char* name) { return TextCompare::EqualsText(item->text(), QLatin1String(name)); };
    const QString text = Text();
    const int start = SelStart();
    const int length = SelLength();
    // Splits the text around the selection. For abcdef with start 2 and length 3, head is ab,
    // selected is cde and tail is f. Without a selection, selected is empty and a paste inserts at
    // the cursor.
    const QString head = text.left(start);
    const QString tail = text.mid(start + length);
    const QString selected = text.mid(start, length);
    QClipboard* clipboard = QApplication::clipboard();
    if (is("Undo")) {
        UndoAction();
    } else if (is("Cut")) {
        clipboard->setText(selected);
        Text(head + tail);
        lineEdit()->setCursorPosition(start);
    } else if (is("Copy")) {
        clipboard->setText(selected);
    } else if (is("Paste")) {
        const QString pasted = clipboard->text();
        Text(head + pasted + tail);
        // The cursor goes behind the pasted text: start 2 and three pasted characters give
        // position 5.
        lineEdit()->setCursorPosition(int(start + pasted.length()));
    } else if (is("Delete")) {
        Text(head + tail);
        lineEdit()->setCursorPosition(start);
    } else if (is("Select All")) {
        lineEdit()->selectAll();
    } else if (is("Start Speaking")) {
        TextControlSupport::StartSpeaking(selected, text);
    } else if (is("Stop Speaking")) {
        TextControlSupport::StopSpeaking();
    }
}

void ComboBoxUndo::showContextualMenu(QPoint globalPos)
{
    QMenu menu;
    PopulateBase(menu);
    if (QAction* chosen = TextControlSupport::PopUp(menu, globalPos))
        HandleItem(chosen);
}

// The line being edited hands its focus and keys to the combo box (its focus proxy); its presses stay its own.
void ComboBoxUndo::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // A popup only borrows the focus. Here and in focusOutEvent it is passed over, so opening one
    // neither ends the edit nor calls the owner.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    mHasFocus = true;
    if (GotFocus)
        GotFocus();
}

void ComboBoxUndo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    mHasFocus = false;
    // Runs before LostFocus, so that the owner's callback finds the change already recorded.
    ForceCheckTextChanged();
    if (LostFocus)
        LostFocus();
}

bool ComboBoxUndo::event(QEvent* e)
{
    // From the first show on, text changes no longer restart the history in the handler connected
    // by the constructor.
    if (e->type() == QEvent::Show)
        m_shown = true;
    if (TextControlSupport::ClaimShortcut(e, { QKeySequence::Undo, QKeySequence::Redo }))
        return true;
    return QComboBox::event(e);
}

void ComboBoxUndo::keyPressEvent(QKeyEvent* e)
{
    // Undo steps back through the snapshots; Qt's own undo of the line never runs, and there is no redo.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        if (e->matches(QKeySequence::Undo))
            UndoAction();
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool ComboBoxUndo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != lineEdit())
        return QComboBox::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        // The focus is taken before the menu or MouseDown runs, so that GotFocus can come first.
        if (!mHasFocus)
            setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::RightButton) {
            showContextualMenu(mouse->globalPosition().toPoint());
            return true;
        }
        const QPoint p = mouse->position().toPoint();
        // True from the owner's callback stops the press before the line edit sees it; without a
        // callback the line edit handles it as usual.
        return MouseDown && MouseDown(p.x(), p.y());
    }
    case QEvent::ContextMenu: {
        // A right press has shown the menu already; the keyboard's menu key shows it here.
        auto* menuEvent = static_cast<QContextMenuEvent*>(e);
        if (menuEvent->reason() != QContextMenuEvent::Mouse)
            showContextualMenu(menuEvent->globalPos());
        // Consumed whatever the reason, so the line edit's standard menu does not open.
        return true;
    }
    default:
        return QComboBox::eventFilter(watched, e);
    }
}
