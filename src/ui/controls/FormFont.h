#pragma once

#include <QString>

class QWidget;

// Gives a form's control its font by the form's names: "System" (the application font) or "SmallSystem" (the
// small one, as 11 is to 13), a size in points where the form names one (0 keeps the font's own), bold and
// underline. The control keeps the names as its "TextFont" and "TextSize" properties for the height checks.
void SetFormFont(QWidget* control, const QString& name, int size = 0, bool bold = false, bool underline = false);
