/*
 * Paints the band from the top down: a dark line, a light line, then a grey gradient starting at
 * row 2.
 */
#include "ui/controls/ToolbandVBK.h"

#include "graphics/ExtensionGraphics.h"

void ToolbandVBK::onButtonPaint(Graphics& g)
{
    g.state.ForeColor = Color(0x2E2E2E);
    g.DrawLine(-1, 0, g.Width(), 0);
    g.state.ForeColor = Color(0xDADADA);
    g.DrawLine(-1, 1, g.Width(), 1);
    ExtensionGraphics::PaintGradientVBK(g, 0, g.Height() - 2, 2, Color(0xB5B5B5), Color(0x787878), 0, -1, false);
}
