// The Edit and Speech commands of the text area and its contextual menu.
#include "graphics/ui/ExtensionMenu.h"
#include "platform/Speech.h"
#include "platform/TextCompare.h"
#include "ui/controls/TextAreaUndo.h"
#include "ui/controls/TextControlSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

void TextAreaUndo::EnableMenuItemsVBK(const MenuItemLookup& item)
{
    using namespace EditMenuItems;
    // Undo is only ever enabled here, never disabled.
    if (QAction* undo = item(EditUndo); undo && !isReadOnly() && canUndo())
        undo->setEnabled(true);
    if (QAction* all = item(EditSelectAll))
        all->setEnabled(SelLength() != Text().length() && !Text().isEmpty());
    if (QAction* start = item(SpeechStartSpeaking); start && Speech::Available() && !Text().isEmpty())
        start->setEnabled(true);
    if (QAction* stop = item(SpeechStopSpeaking); stop && Speech::Available())
        stop->setEnabled(true);
    if (EnableMenuItems)
        EnableMenuItems();
}

bool TextAreaUndo::MenuItemAction(const QString& name)
{
    using namespace EditMenuItems;
    if (name == EditUndo) {
        UndoAction();
    } else if (name == EditCut) {
        if (nativeUndo()) {
            cut();
        } else {
            QApplication::clipboard()->setText(SelText());
            // A read-only area keeps its text: Cut only copies there.
            if (!isReadOnly())
                SelText(QString());
        }
    } else if (name == EditPaste) {
        if (nativeUndo() || !isReadOnly())
            Paste();
    } else if (name == EditClear) {
        if (!isReadOnly())
            SelText(QString());
    } else if (name == EditSelectAll) {
        selectAll();
    } else if (name == SpeechStartSpeaking) {
        TextControlSupport::StartSpeaking(SelText(), Text());
    } else if (name == SpeechStopSpeaking) {
        TextControlSupport::StopSpeaking();
    } else {
        return false;
    }
    return true;
}

void TextAreaUndo::CreatePopup(QMenu& base)
{
    const bool hasSelection = SelLength() != 0;
    const bool editable = !isReadOnly();
    auto append = [](QMenu& menu, const QString& text, bool enabled) {
        ExtensionMenu::AppendVBK(&menu, text, text, enabled, nullptr, false, QString(), true, -1);
    };
    if (!DisableUndo)
        append(base, QStringLiteral("Undo"), editable && canUndo());
    ExtensionMenu::AddSeparatorVBK(&base);
    append(base, QStringLiteral("Cut"), editable && hasSelection);
    append(base, QStringLiteral("Copy"), hasSelection);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    append(base, QStringLiteral("Paste"), editable && clip && clip->hasText());
    append(base, QStringLiteral("Delete"), editable && hasSelection);
    ExtensionMenu::AddSeparatorVBK(&base);
    append(base, QStringLiteral("Select All"), SelLength() != Text().length() && !Text().isEmpty());
    ExtensionMenu::AddSeparatorVBK(&base);
    auto* speech = new QMenu(QStringLiteral("Speech"), &base);
    append(*speech, QStringLiteral("Start Speaking"), Speech::Available() && !Text().isEmpty());
    append(*speech, QStringLiteral("Stop Speaking"), Speech::Available());
    base.addMenu(speech);
}

void TextAreaUndo::HandleMenuAction(const QString& tag)
{
    using namespace EditMenuItems;
    auto is = [&tag](const char* name) { return TextCompare::EqualsText(tag, QLatin1String(name)); };
    const bool editable = !isReadOnly();
    if (is("Undo")) {
        UndoAction();
    } else if (is("Cut")) {
        if (nativeUndo()) {
            cut();
        } else if (editable) {
            QApplication::clipboard()->setText(SelText());
            SelText(QString());
        }
    } else if (is("Copy")) {
        if (nativeUndo())
            copy();
        else
            QApplication::clipboard()->setText(SelText());
    } else if (is("Paste")) {
        if (nativeUndo())
            paste();
        else if (editable)
            SelText(QApplication::clipboard()->text());
    } else if (is("Delete")) {
        if (editable)
            SelText(QString());
    } else if (is("Select All")) {
        selectAll();
    } else if (is("Start Speaking")) {
        MenuItemAction(SpeechStartSpeaking);
    } else if (is("Stop Speaking")) {
        MenuItemAction(SpeechStopSpeaking);
    }
}

void TextAreaUndo::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu;
    CreatePopup(menu);
    if (QAction* chosen = TextControlSupport::PopUp(menu, e->globalPos()))
        HandleMenuAction(chosen->data().toString());
}

bool TextAreaUndo::event(QEvent* e)
{
    // The standard editing shortcuts are the control's commands, also when the menu bar holds them.
    if (TextControlSupport::ClaimShortcut(e,
            { QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Paste,
                QKeySequence::SelectAll }))
        return true;
    return QTextEdit::event(e);
}

void TextAreaUndo::keyPressEvent(QKeyEvent* e)
{
    using namespace EditMenuItems;
    const struct
    {
        QKeySequence::StandardKey key;
        const QString& item;
    } shortcuts[] = { { QKeySequence::Undo, EditUndo }, { QKeySequence::Cut, EditCut },
        { QKeySequence::Paste, EditPaste }, { QKeySequence::SelectAll, EditSelectAll } };
    for (const auto& s : shortcuts) {
        if (e->matches(s.key)) {
            MenuItemAction(s.item);
            e->accept();
            return;
        }
    }
    if (e->matches(QKeySequence::Redo)) {
        // Only the document's own undo can redo, and only where undo is allowed.
        if (nativeUndo() && !isReadOnly() && !DisableUndo)
            document()->redo();
        e->accept();
        return;
    }
    if (!TextControlSupport::IsCommandKey(e) && handleKey(TextControlSupport::KeyText(e))) {
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}
