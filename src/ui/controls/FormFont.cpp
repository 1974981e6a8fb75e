/*
 * Gives a control its font through a scratch graphics context and fits a label's height to its
 * text; the fit measures the font already set, so set the font first.
 */
#include "ui/controls/FormFont.h"

#include "graphics/Graphics.h"
#include "graphics/ui/ExtensionRectControl.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

void SetFormFont(QWidget* control, const QString& name, int size, bool bold, bool underline)
{
    // Graphics knows the system fonts; a throwaway context reads its font without drawing.
    QImage scratch(1, 1, QImage::Format_RGB32);
    Graphics g(scratch);
    g.state.TextFont = name;
    g.state.TextSize = size;
    g.state.Bold = bold;
    g.state.Underline = underline;
    control->setFont(g.Font());
    control->setProperty("TextFont", name);
    control->setProperty("TextSize", size);
}

void FitLabelToText(QLabel* label)
{
    const int height = ExtensionRectControl::GetBestHeightVBK(label);
    QRect place = label->geometry();
    // Needs the old height, so it comes before setHeight: 20 high with text needing 26 moves up 3.
    if (label->alignment() & Qt::AlignVCenter)
        place.translate(0, (place.height() - height) / 2);
    place.setHeight(height);
    label->setGeometry(place);
}
