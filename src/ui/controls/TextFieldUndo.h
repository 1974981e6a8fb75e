#pragma once

#include "platform/ShowURL.h"
#include "ui/controls/EditCommandTarget.h"
#include "ui/controls/FieldInputModes.h"
#include "ui/windows/UndoAwareControl.h"

#include <QLineEdit>
#include <QStringList>

#include <functional>

// The single-line text field of every form: its own history of whole-text snapshots (Qt's built-in undo never
// runs), the Edit and Speech commands, number, currency and address modes, Enter capture and double presses.
// The owner's events are the std::function members; a subclass takes an event over by assigning it.
class TextFieldUndo : public QLineEdit, public EditCommandTarget, public UndoAwareControl
{
    Q_OBJECT

public:
    explicit TextFieldUndo(QWidget* parent = nullptr);

    // Events raised to the owner.
    std::function<void()> TextChange;
    std::function<void()> EnableMenuItems;
    std::function<void()> Open;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> Action;
    std::function<bool(const QString& key)> KeyDown;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> DoubleClick;

    bool HasFocus = false;
    bool CaptureEnterKey = false;
    double LastMouseDownTicks = 0;
    bool URLField = false;
    // CurrencyField, NumberField and its options.
    FieldInputModes Modes;

    // Completes the set-up once the form has set the properties: the address look, then the history reset, then
    // `Open`. Runs by itself at the first show when the form has not called it.
    void OpenControl();

    void ResetHistory() override;
    void ValidateFieldVBK();
    void StyleReplace(const QString& find, const QString& replacement);
    void StyleReplaceAll(const QString& find, const QString& replacement);
    bool Password() const { return echoMode() == QLineEdit::Password; }
    void Password(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }

    // The framework's selection: start (the insertion point when nothing is selected) and length.
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);
    // The snapshots, oldest first.
    const QStringList& UndoHistory() const { return m_undoString; }

    void EnableMenuItemsVBK(const MenuItemLookup& item) override;
    bool MenuItemAction(const QString& name) override;

protected:
    // The menu handlers a subclass may replace; each answers true (handled).
    virtual bool EditSelectAllAction();
    virtual bool EditUndoAction();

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
    void handleTextChange();
    bool handleKey(const QString& key);
    bool handleMouseDown(int x, int y);
    void handleMouseUp();
    void undoAction();
    void replaceThroughSelection(const QString& find, const QString& replacement, bool all);
    void setTextColour(QRgb rgb);

    QStringList m_undoString;
    bool m_undoing = false;
    QString m_lastText;
    bool m_opened = false;
    bool m_pressTaken = false; // the owner or the address mode took the last press: the release is ours too
};
