#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The standard controls of the run windows, placed at their form geometry (one unit = one logical pixel).
namespace RunControls {

// The system's small interface font: the application font at 11/13 of its size.
QFont SmallSystemFont();
// A single-line or wrapping label in black, not selectable; small uses the small system font.
QLabel* Label(QWidget* parent, const QRect& place, const QString& text, bool small, bool wrap = false);
// A push button that takes no Return of its own: the window decides what Return does.
QPushButton* Button(QWidget* parent, const QRect& place, const QString& text);

} // namespace RunControls
