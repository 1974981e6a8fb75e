#pragma once

#include "ui/controls/EditCommandTarget.h"
#include "ui/controls/FieldInputModes.h"
#include "ui/windows/UndoAwareControl.h"

#include <QList>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

class QMenu;

// The multi-line text control with undo: an editable multi-line area uses the document's own undo (switched on
// when the control opens, and every change made by code is one step of it); a single-line area keeps a history of
// its own; a read-only multi-line area has neither. It answers the Edit and Speech commands itself, has number and
// currency modes, keeps or collapses its selection when the focus leaves and guards its selection styles.
class TextAreaUndo : public QTextEdit, public EditCommandTarget, public UndoAwareControl
{
    Q_OBJECT

public:
    explicit TextAreaUndo(QWidget* parent = nullptr);

    // Events raised to the owner.
    std::function<void()> Action;
    std::function<void()> TextChange;
    std::function<void()> Open;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> EnableMenuItems;
    std::function<void(int x, int y)> DoubleClick;
    std::function<bool(int x, int y)> MouseDown;

    bool DisableUndo = false;
    bool HasFocus = false;
    double LastMouseDownTicks = 0;
    // CurrencyField, NumberField and its options.
    FieldInputModes Modes;

    bool KeepSelectionOnLosingFocus() const { return mKeepSelectionOnLosingFocus; }
    void KeepSelectionOnLosingFocus(bool keep) { mKeepSelectionOnLosingFocus = keep; }
    bool MultiLine() const { return m_multiLine; }
    void MultiLine(bool multiLine);
    bool Styled() const { return acceptRichText(); }
    void Styled(bool styled) { setAcceptRichText(styled); }

    // Chooses the undo model from MultiLine and ReadOnly, then raises `Open`. Runs by itself at the first show
    // when the form has not called it.
    void OpenControl();

    QString Text() const { return toPlainText(); }
    void Text(const QString& text);
    QString SelText() const { return textCursor().selectedText(); }
    void SelText(const QString& text);
    void AppendText(const QString& text);
    void Paste() { paste(); }
    int SelStart() const { return textCursor().selectionStart(); }
    int SelLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }
    void SetSelection(int start, int length);

    void ResetHistory() override;
    int HistorySize() const { return int(UndoString.size()); }
    // Paragraph alignment codes: 0 default, 1 left, 2 centre, 3 right. Empty without styled text.
    QList<qint32> ParaghraphAlignments() const;
    void ParaghraphAlignments(const QList<qint32>& values);

    bool SelBold() const;
    void SelBold(bool on);
    bool SelItalic() const;
    void SelItalic(bool on);
    bool SelUnderline() const;
    void SelUnderline(bool on);
    int SelAlignment() const;
    void SelAlignment(int code);

    void ValidateFieldVBK();
    void SaveSelectionVBK();
    void RestoreSelectionVBK();
    void StyleReplace(const QString& find, const QString& replacement);
    void StyleReplaceAll(const QString& find, const QString& replacement);
    // Bracket a batch of changes, laid out (and recorded for undo) once at the end. A caller pairs them.
    void CocoaBeginEditingVBK();
    void CocoaEndEditingVBK();

    void EnableMenuItemsVBK(const MenuItemLookup& item) override;
    bool MenuItemAction(const QString& name) override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool nativeUndo() const { return m_multiLine; }
    bool canUndo() const;
    void UndoAction();
    void handleTextChange();
    bool handleKey(const QString& key);
    void CreatePopup(QMenu& base);
    void HandleMenuAction(const QString& tag);
    void replaceThroughSelection(const QString& find, const QString& replacement, bool all);
    void setSelectionFormat(const std::function<void(QTextCharFormat&)>& change);

    // One entry per state: the text, the styled text (HTML stands in for RTF), the paragraph alignments.
    QStringList UndoString;
    QStringList UndoStringBinary;
    QStringList UndoStringParagraphAlignments;
    int SavedSelStart = 0;
    int SavedSelLength = 0;
    bool mKeepSelectionOnLosingFocus = false;
    bool m_multiLine = true;
    bool m_opened = false;
    bool m_pressTaken = false;
    QTextCursor m_editCursor; // the cursor of an open edit batch
    bool m_editing = false;
};
