#include "ui/controls/CanvasColorPicker.h"

#include <QColorDialog>

namespace {

std::optional<Color> systemPicker(QWidget* parent, const QString& prompt, Color initial)
{
    const QColor chosen = QColorDialog::getColor(initial.ToQColor(), parent, prompt);
    if (!chosen.isValid())
        return std::nullopt;
    return Color::RGB(chosen.red(), chosen.green(), chosen.blue());
}

CanvasColorPicker::Picker& picker()
{
    static CanvasColorPicker::Picker current = systemPicker;
    return current;
}

} // namespace

CanvasColorPicker::CanvasColorPicker(QWidget* parent)
    : CanvasVBK(parent)
{
}

void CanvasColorPicker::SetPicker(Picker replacement)
{
    picker() = replacement ? std::move(replacement) : Picker(systemPicker);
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
    const std::optional<Color> chosen = picker()(this, prompt, mThiscolor);
    if (!chosen)
        return;
    ThisColor(*chosen);
    Invalidate(EraseBackground);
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
        g.FillOval(1, 1, w - 2, h - 2);
        return;
    }
    g.state.ForeColor = Color(0xFF0000);
    g.DrawLine(3, 3, w - 4, h - 4);
}
