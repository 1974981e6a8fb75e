#pragma once

#include <QComboBox>
#include <QVariant>

class PictureVBK;
class QPixmap;

// A pop-up menu whose rows carry tags (and optional icons), selected by looking a value up among the tags or the
// texts, with a fallback when it is absent. The owner handles the change of selection as for any pop-up menu.
class PopupMenuVBK : public QComboBox
{
    Q_OBJECT

public:
    explicit PopupMenuVBK(QWidget* parent = nullptr);

    // Appends a row with its tag and, when given, its icon (on a 2x screen the 2x member at the 1x size). With
    // `escapeAmpersand` every "&" of the row's text is doubled, as a menu item needs; the menu still shows one.
    void AddRowWithTagVBK(const QString& text, const QVariant& tag, const PictureVBK* icon, bool escapeAmpersand);
    // Selects the first row whose tag (`byTag`) or text (letter case ignored) matches `value`; a tag and a value
    // compare as numbers when either reads as one. When none matches: with `fallbackByTag` the same search for
    // `fallback` (no match: no selection), else `fallback` is a row index (-2 and -1: no selection).
    void SetPopupSelectionVBK(const QVariant& value, bool byTag, const QVariant& fallback, bool fallbackByTag);
    // Sets the picture of a row of the menu, made 16 x 16 points first (the caller's picture is changed).
    void PopMenuIconVBK(int index, QPixmap& image);

    // The framework's row text, tag and selection.
    QString List(int row) const;
    QVariant RowTag(int row) const { return itemData(row, Qt::UserRole); }
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void ListIndex(int index) { setCurrentIndex(index); }

private:
    int findRow(const QVariant& value, bool byTag) const;
};
