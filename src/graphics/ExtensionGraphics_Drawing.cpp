/*
 * Paints two-colour gradients line by line, draws picture pairs and makes lightened or darkened
 * copies of pictures. The horizontal gradients meet in horizontalBands and the vertical ones run
 * their own column loops; both take their colours from Blend. The gradient painters set the
 * context's ForeColor for each line and do not restore it, so a caller that needs its own colour
 * afterwards must set it again.
 */
#include "graphics/ExtensionGraphics.h"

#include "graphics/PictureVBK.h"
#include "platform/Convert.h"
#include "platform/PictureOps.h"

#include <QColor>

#include <algorithm>

namespace ExtensionGraphics {
namespace {

// The weights of line i of n: colour 1 (n - i) / n, colour 2 i / n. An extent of 0 draws colour 1.
struct Blend
{
    double first, second;
    Blend(int i, int n)
        : first(n ? double(n - i) / n : 1.0)
        , second(n ? double(i) / n : 0.0)
    {
    }
    int mix(double a, double b) const { return Convert::DoubleToInt32(a * first + b * second); }
    double mixF(double a, double b) const { return a * first + b * second; }
};

Color blendRGB(Color c1, Color c2, int i, int n)
{
    const Blend w(i, n);
    return Color::RGB(w.mix(c1.Red(), c2.Red()), w.mix(c1.Green(), c2.Green()), w.mix(c1.Blue(), c2.Blue()));
}

// Hue as a plain number from 0 to 1, never blended across the red end.
Color blendHSV(Color c1, Color c2, int i, int n)
{
    const QColor a = c1.ToQColor(), b = c2.ToQColor();
    const Blend w(i, n);
    // QColor reports a hue of -1 for greys, which is raised to 0 here. Hues blend as plain
    // numbers: halfway between 0.9 and 0.1 lies 0.5, not red.
    const double hue = w.mixF(std::max(0.0f, a.hsvHueF()), std::max(0.0f, b.hsvHueF()));
    const QColor mixed = QColor::fromHsvF(float(std::clamp(hue, 0.0, 1.0)),
        float(w.mixF(a.hsvSaturationF(), b.hsvSaturationF())), float(w.mixF(a.valueF(), b.valueF())));
    return Color::FromQColor(mixed);
}

// A width of -1 means "up to the context's right side" and ignores left; otherwise left 10 and
// width 5 end at 14, the last column included.
int rightEnd(const Graphics& g, int left, int width)
{
    return width == -1 ? g.Width() : left + width - 1;
}

// Draws rows from to to, both included, and nothing when to is below from. The extent is separate
// from to because it decides whether colour 2 is reached: with to equal to extent the last row is
// pure colour 2, with extent 4 and to 3 it holds three quarters of it.
void horizontalBands(Graphics& g, int from, int to, int extent, int top, int left, int right, Color c1, Color c2)
{
    for (int i = from; i <= to; ++i) {
        g.state.ForeColor = blendRGB(c1, c2, i, extent);
        g.DrawLine(left, top + i, right, top + i);
    }
}

PictureRef withMaskOf(PictureRef result, const Picture& source)
{
    if (source.HasMask())
        result->SetMask(source.Mask()); // shared until one of them changes
    return result;
}

} // namespace

void PaintGradientVBK(
    Graphics& g, int first, int last, int top, Color colour1, Color colour2, int left, int width, bool vertical)
{
    if (!vertical) {
        // last serves as both end row and extent. A first above 0 therefore starts partway through
        // the blend: first 3 and last 9 begin with one third of colour 2.
        horizontalBands(g, first, last, last, top, left, rightEnd(g, left, width), colour1, colour2);
        return;
    }
    for (int i = first; i <= width; ++i) {
        g.state.ForeColor = blendHSV(colour1, colour2, i, width);
        g.DrawLine(left + i, top, left + i, last - top - 1);
    }
}

void PaintGradientNewVBK(
    Graphics& g, bool vertical, int left, int top, int width, int height, Color colour1, Color colour2, int start)
{
    if (!vertical) {
        horizontalBands(g, start, height - 1, height, top, left, rightEnd(g, left, width), colour1, colour2);
        return;
    }
    for (int i = start; i <= width; ++i) {
        g.state.ForeColor = blendHSV(colour1, colour2, i, width);
        g.DrawLine(left + i, top, left + i, top + height);
    }
}

void PaintGlassVBK(
    Graphics& g, int left, int top, int width, int height, Color colour1, Color colour2, Color colour3, Color colour4)
{
    // Integer division gives the odd row to the lower band: height 21 splits into 10 and 11. With
    // height 1 the upper band is empty and draws nothing.
    const int upper = height / 2;
    PaintGradientNewVBK(g, false, left, top, width, upper, colour1, colour2, 0);
    PaintGradientNewVBK(g, false, left, top + upper, width, height - upper, colour3, colour4, 0);
}

void DrawPictureVBK(Graphics& g, const PictureVBK* pair, int x, int y, int scale)
{
    if (!pair)
        return;
    const PictureRef& member = scale == 2 ? pair->Pic2x : pair->Pic;
    if (!member)
        return;
    // The lower limit of 1 keeps a scale of 0 or less from dividing by zero or flipping the size.
    // At scale 2 a 2x member 64 pixels wide is drawn 32 wide.
    const double divisor = std::max(scale, 1);
    g.DrawPicture(*member, x, y, Convert::DoubleToInt32(member->Width() / divisor),
        Convert::DoubleToInt32(member->Height() / divisor));
}

PictureRef MakeDisabledVBK(const PictureRef& picture, int type)
{
    const Picture& source = Checked(picture);
    const double amount = type == 1 ? 220.0 : (type == 2 ? 75.0 : 150.0);
    // The mask is taken from the source and set on the brightened copy, so the copy keeps the
    // source's transparency.
    return withMaskOf(PictureOps::ChangeBrightnessLinearMBS(source, amount), source);
}

PictureRef MakePressedVBK(const PictureRef& picture)
{
    const Picture& source = Checked(picture);
    return withMaskOf(PictureOps::ChangeBrightnessAbsoluteMBS(source, -64, -64, -64), source);
}

// Both members go through the single-picture overload, with no test here for a missing one.
PictureVBKRef MakePressedVBK(const PictureVBK& pair)
{
    PictureRef pressed = MakePressedVBK(pair.Pic);
    PictureRef pressed2x = MakePressedVBK(pair.Pic2x);
    return std::make_shared<PictureVBK>(std::move(pressed), std::move(pressed2x));
}

} // namespace ExtensionGraphics
