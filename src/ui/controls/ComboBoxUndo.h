#pragma once

#include "ui/windows/UndoAwareControl.h"

#include <QComboBox>
#include <QStringList>
#include <QVariant>

#include <functional>

class QMenu;

// An editable combo box with a history of text snapshots that can be stepped back, its own contextual menu for
// editing and speech, focus tracking and rows with tags. Snapshots are taken when the text is checked for a change
// (focus loss, a window's undo reset, or the owner's call), never by typing alone.
class ComboBoxUndo : public QComboBox, public UndoAwareControl
{
    Q_OBJECT

public:
    explicit ComboBoxUndo(QWidget* parent = nullptr);

    // Events raised to the owner.
    std::function<void()> LostFocus;
    std::function<void()> GotFocus;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void()> TextChanged;

    void ResetHistory() override;
    void ForceCheckTextChanged() override;
    void AddRowWithTagVBK(const QString& text, const QVariant& tag);
    QVariant RowTag(int row) const { return itemData(row, Qt::UserRole); }
    int ListCount() const { return count(); }

    QString Text() const { return currentText(); }
    void Text(const QString& text) { setEditText(text); }
    int SelStart() const;
    int SelLength() const;
    const QStringList& UndoHistory() const { return undoString; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void UndoAction();
    void HandleItem(const QAction* item);
    void PopulateBase(QMenu& base);
    void showContextualMenu(QPoint globalPos);

    QStringList undoString;
    bool Undoing = false;
    bool mHasFocus = false;
    QString LastChangedText;
    bool m_shown = false;
};
