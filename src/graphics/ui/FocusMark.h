#pragma once

class QPainter;
class QRect;
class QWidget;

namespace FocusMark {

// The desktop's focus colour as a ring just inside `area` of a control that draws itself (a drawn control has no
// style to draw one). The painter's transform and clipping are reset.
void Draw(QPainter& painter, const QRect& area, const QWidget& control);

} // namespace FocusMark
