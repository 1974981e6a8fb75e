/*
 * Paints a flat fill, then two lines along the top edge, darker above lighter, in colours picked
 * by IsActive().
 */
#include "ui/controls/ModernSidebarButtonVBK.h"

void ModernSidebarButtonVBK::onButtonPaint(Graphics& g)
{
    const bool active = IsActive();
    g.state.ForeColor = Color(active ? 0xCCD3DD : 0xE8E8E8);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.state.ForeColor = Color(active ? 0xA3A9B0 : 0xC7C7C7);
    g.DrawLine(0, 0, g.Width() - 1, 0);
    g.state.ForeColor = Color(active ? 0xD9DFE4 : 0xF6F6F6);
    g.DrawLine(0, 1, g.Width() - 1, 1);
}
