/*
 * Holds a colour and a flag for whether there is one, paints them as a round well, and lets a
 * click or a press key change them. Both routes end in PickColor, which assigns through ThisColor,
 * so a chosen colour also sets the flag. An empty answer from the chooser leaves everything as it
 * was.
 */
#include "ui/controls/CanvasColorPicker.h"

#include "ui/windows/ColorChooser.h"

CanvasColorPicker::CanvasColorPicker(QWidget* parent)
    : CanvasVBK(parent)
{
}

void CanvasColorPicker::ThisColor(Color colour)
{
    mThiscolor = colour;
    HasColor(true);
    Invalidate(EraseBackground);
    emit ColorChanged();
}

void CanvasColorPicker::HasColor(bool has)
{
    mHascolor = has;
    Invalidate(EraseBackground);
    emit ColorChanged();
}

void CanvasColorPicker::PickColor()
{
    const QString prompt = QStringLiteral("Choose the ") + ColorName + QStringLiteral(" color");
    const std::optional<QColor> chosen = ColorChooser::Choose(mThiscolor.ToQColor(), prompt, this);
    if (!chosen)
        return;
    ThisColor(Color::RGB(chosen->red(), chosen->green(), chosen->blue()));
    Invalidate(EraseBackground);
}

void CanvasColorPicker::onOpen()
{
    // AllowPicking is read here for the focus, so it must be set before the control opens; clicks
    // and keys read it again each time.
    if (AllowPicking)
        acceptButtonFocus();
    CanvasVBK::onOpen();
}

bool CanvasColorPicker::onKeyDown(const QString& key)
{
    if (!AllowPicking || !isEnabled() || !IsPressKey(key))
        return false;
    PickColor();
    return true;
}

bool CanvasColorPicker::onMouseDown(int, int)
{
    return true;
}

void CanvasColorPicker::onMouseUp(int x, int y)
{
    if (x >= 0 && y >= 0 && x <= width() && y <= height() && AllowPicking)
        PickColor();
}

void CanvasColorPicker::onPaint(Graphics& g)
{
    const int w = g.Width(), h = g.Height();
    g.state.AntiAlias = true;
    g.state.ForeColor = DarkBevelColor;
    g.FillOval(0, 0, w, h);
    if (!IsActive())
        return;
    if (mHascolor || AlwaysColored) {
        g.state.ForeColor = mThiscolor;
        // One pixel in on each side leaves the dark disc visible as a ring: a 16 wide control gets
        // a 14 wide colour disc.
        g.FillOval(1, 1, w - 2, h - 2);
        return;
    }
    g.state.ForeColor = Color(0xFF0000);
    g.DrawLine(3, 3, w - 4, h - 4);
}
