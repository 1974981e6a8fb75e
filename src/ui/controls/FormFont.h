#pragma once

#include <QString>

class QLabel;
class QWidget;

// Gives a form's control its font by the form's names: "System" (the application font) or "SmallSystem" (the
// small one, as 11 is to 13), a size in points where the form names one (0 keeps the font's own), bold and
// underline. The control keeps the names as its "TextFont" and "TextSize" properties for the height checks.
void SetFormFont(QWidget* control, const QString& name, int size = 0, bool bold = false, bool underline = false);

// Makes a label as high as its text needs in the font it has, its text where it was: a label whose text starts at its
// top keeps its top, one whose text is centred its middle. A form's label so fits a desktop font whose lines are
// taller than the design's (Noto Sans), uncut, and one whose lines are shorter leaves it no empty room.
void FitLabelToText(QLabel* label);
