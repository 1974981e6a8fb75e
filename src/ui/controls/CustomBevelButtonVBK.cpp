/*
 * Paints a glass button and turns presses into Action. The mouse handlers record two flags,
 * pressed and pointer-over, and invalidate; the next onPaint combines them with Value to pick a
 * set of colours. Action comes from a release while the pointer-over flag is set, or from a press
 * key. Neither path touches Value, so the on/off look changes only when the setter is called.
 */
#include "ui/controls/CustomBevelButtonVBK.h"

#include "foundation/GlobalMethods.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

namespace {

struct Glass
{
    Color c1, c2, c3, c4, border;
};

// [Value][pressed]
constexpr Glass kGlass[2][2] = {
    { { Color(0xFFFFFF), Color(0xF1F1F1), Color(0xE7E7E7), Color(0xF6F6F6), Color(0xA6A6A6) },
        { Color(0xD9D9D9), Color(0xCDCDCD), Color(0xC4C4C4), Color(0xD1D1D1), Color(0x8E8E8E) } },
    { { Color(0x7CA2E2), Color(0x3E7BDA), Color(0x3071DC), Color(0x71AAE1), Color(0x1D4592) },
        { Color(0x536C96), Color(0x274E8C), Color(0x1F4A8F), Color(0x4A7094), Color(0x0E2145) } },
};

} // namespace

CustomBevelButtonVBK::CustomBevelButtonVBK(QWidget* parent)
    : CanvasVBK(parent)
{
}

void CustomBevelButtonVBK::Caption(const QString& caption)
{
    setAndInvalidate(mCaption, caption, false);
}

void CustomBevelButtonVBK::onPaint(Graphics& g)
{
    const int w = width(), h = height();
    // The pressed colours need both flags: an exit during a press shows the released look, and a
    // return shows the pressed one again.
    const Glass& glass = kGlass[mValue ? 1 : 0][IsMouseDown && IsMouseWithin ? 1 : 0];
    const int left = mHasLeftBorder ? 1 : 0;
    const int top = mHasTopBorder ? 1 : 0;
    // Each border takes one unit from the glass: a width of 100 with both side borders leaves 98,
    // starting at 1.
    const int glassWidth = w - left - (mHasRightBorder ? 1 : 0);
    const int glassHeight = h - top - (mHasBottomBorder ? 1 : 0);
    ExtensionGraphics::PaintGlassVBK(g, left, top, glassWidth, glassHeight, glass.c1, glass.c2, glass.c3, glass.c4);

    g.state.ForeColor = glass.border;
    if (mHasBottomBorder)
        g.DrawLine(0, h - 1, w, h - 1);
    if (mHasTopBorder)
        g.DrawLine(0, 0, w, 0);
    if (mHasLeftBorder)
        g.DrawLine(0, 0, 0, h - 1);
    if (mHasRightBorder)
        g.DrawLine(w - 1, 0, w - 1, h - 1);
    if (mCaption.isEmpty())
        return;

    g.state.TextFont = QStringLiteral("System");
    g.state.TextSize = float(GlobalMethods::Win32FixFontSize(g.state.TextFont, 0));
    // Only the caption shows the disabled or inactive state; the glass keeps its colours.
    g.state.ForeColor = IsActive() && isEnabled()
        ? Color(0x000000)
        : Color::FromQColor(palette().color(QPalette::Disabled, QPalette::WindowText));
    const int x = Convert::DoubleToInt32((w - g.StringWidth(mCaption)) / 2.0);
    const int y = Convert::DoubleToInt32((h - g.TextHeight()) / 2.0 + g.TextAscent());
    g.DrawString(mCaption, x, y, w - 8, true);
}

bool CustomBevelButtonVBK::onMouseDown(int, int)
{
    IsMouseDown = true;
    Invalidate(false);
    return true;
}

void CustomBevelButtonVBK::onMouseUp(int, int)
{
    // Cleared before Action goes out, so a repaint caused by the handler already finds the button
    // released.
    IsMouseDown = false;
    if (IsMouseWithin)
        emit Action();
    Invalidate(false);
}

void CustomBevelButtonVBK::onMouseEnter()
{
    IsMouseWithin = true;
    Invalidate(false);
}

void CustomBevelButtonVBK::onMouseExit()
{
    IsMouseWithin = false;
    Invalidate(false);
}

bool CustomBevelButtonVBK::onKeyDown(const QString& key)
{
    if (!IsPressKey(key))
        return false;
    emit Action();
    return true;
}
