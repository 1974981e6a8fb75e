#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The standard controls of the run windows, placed at their form geometry (one unit = one logical pixel).
namespace RunControls {

// A single-line or wrapping label in black, not selectable; small uses the small system font.
QLabel* Label(QWidget* parent, const QRect& place, const QString& text, bool small, bool wrap = false);
// A push button that takes no Return of its own: the window decides what Return does.
QPushButton* Button(QWidget* parent, const QRect& place, const QString& text);

} // namespace RunControls
