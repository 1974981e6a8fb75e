/*
 * Shows a round dial and turns it by dragging or by arrow keys. Angles are degrees clockwise from
 * the top, so 90 points right. A drag converts the pointer position around ZeroPoint into an
 * angle, a key steps the current one, and both go through the Angle setter, which raises Change
 * and invalidates. onPaint reverses the conversion to place the dimple on the face.
 */
#include "ui/controls/DialControl.h"

#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

#include <QEvent>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// The faces and the dimple, shared by every dial and made anew by each dial's construction.
struct DialPictures
{
    PictureVBKRef imgDialNormalLarge;
    PictureVBKRef imgDialDisabledLarge;
    PictureVBKRef imgDimpleLarge;
};

DialPictures& shared()
{
    static DialPictures pictures;
    return pictures;
}

PictureRef disabledOf(const PictureRef& picture)
{
    // A missing picture stays null, which onPaint checks before drawing.
    return picture ? ExtensionGraphics::MakeDisabledVBK(picture, 0) : nullptr;
}

int truncated(double value)
{
    return Convert::DoubleToInt32(value);
}

} // namespace

DialControl::DialControl(QWidget* parent)
    : CanvasVBK(parent)
{
    DialPictures& pictures = shared();
    pictures.imgDialDisabledLarge = std::make_shared<PictureVBK>(disabledOf(picDial()), disabledOf(picDial2x()));
    pictures.imgDialNormalLarge = std::make_shared<PictureVBK>(picDial(), picDial2x());
    pictures.imgDimpleLarge = std::make_shared<PictureVBK>(picResizeWidget(), picResizeWidget2x());
}

void DialControl::Angle(double angle)
{
    // A disabled dial refuses new angles from code as well as from input, and an equal angle
    // raises no Change.
    if (!isEnabled() || angle == mAngle)
        return;
    mAngle = angle;
    emit Change();
    Invalidate(true);
}

bool DialControl::ActiveQIRT() const
{
    return IsActive() && isEnabled();
}

DialControl::DCPoint DialControl::ZeroPoint() const
{
    return { truncated(width() / 2.0), truncated(height() / 2.0) };
}

std::optional<double> DialControl::AngleFromPoint(DCPoint c, int x, int y)
{
    const int dx = x - c.X;
    // Screen y grows downwards, so it is negated to make up positive.
    const int dy = -(y - c.Y);
    // The centre itself has no direction, and 0 / 0 would give no number.
    if (dx == 0 && dy == 0)
        return std::nullopt;
    // Straight above or below, dx is 0 and the floating-point division gives an infinity, whose
    // arctangent is 90 or -90 degrees; the branches turn that into 0 or 180.
    const double slope = double(dy) / double(dx);
    double a = std::atan(slope) * 180 / kPi;
    // The arctangent covers only half a turn, so the signs pick the quadrant. Offsets of 10 each
    // way give 45 for up-right, 315 for up-left, 225 for down-left and 135 for down-right.
    if (dy >= 0 && dx >= 0)
        a = 90 - a;
    else if (dy >= 0)
        a = std::fabs(a) + 270;
    else if (dx < 0)
        a = 270 - a;
    else
        a = std::fabs(a) + 90;
    return a;
}

int DialControl::DimpleRadius(int faceHeight)
{
    // Rounded down: a face 40 high gives 9.
    return int(std::floor(faceHeight * 0.23076923));
}

void DialControl::changeEvent(QEvent* event)
{
    CanvasVBK::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Invalidate(true);
}

void DialControl::onOpen()
{
    CanvasVBK::onOpen();
    acceptButtonFocus();
}

// A degree from the whole angle nearest the one shown, kept within [0, 360).
bool DialControl::onKeyDown(const QString& key)
{
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    int step = 0;
    if (code == 29 || code == 30)
        step = 1;
    else if (code == 28 || code == 31)
        step = -1;
    if (step == 0)
        return false;
    const int angle = Convert::DoubleToInt32(std::round(mAngle)) + step;
    // The remainder keeps the sign in C++, so 360 is added before the second one: a step down from
    // 0 gives -1, then 359.
    Angle(double((angle % 360 + 360) % 360));
    return true;
}

bool DialControl::onMouseDown(int, int)
{
    // The press is taken but turns nothing; the angle first changes with a drag.
    return true;
}

void DialControl::onMouseDrag(int x, int y)
{
    const DCPoint c = ZeroPoint();
    const std::optional<double> angle = AngleFromPoint(c, x, y);
    if (!angle)
        return;
    mSlope = double(-(y - c.Y)) / double(x - c.X);
    Angle(*angle);
}

void DialControl::onPaint(Graphics& g)
{
    const DialPictures& pictures = shared();
    const DCPoint c = ZeroPoint();
    const PictureVBKRef& face = IsActive() && isEnabled() ? pictures.imgDialNormalLarge : pictures.imgDialDisabledLarge;
    if (!face || !face->Pic)
        return; // no face picture: nothing to turn
    const int scale = BackingScale();
    const int faceW = face->Pic->Width(), faceH = face->Pic->Height();
    ExtensionGraphics::DrawPictureVBK(g, face.get(), truncated(c.X - faceW / 2.0), truncated(c.Y - faceH / 2.0), scale);

    const PictureVBKRef& dimple = pictures.imgDimpleLarge;
    if (!dimple || !dimple->Pic)
        return;
    const int r = DimpleRadius(faceH);
    // Turns the clockwise angle from the top into the counterclockwise one from the right that cos
    // and sin expect: 90 becomes 0, so h is r and v is 0. Because v points up, it is subtracted
    // from the centre's y below.
    const double t = (90 - mAngle) * kPi / 180;
    const int h = Convert::DoubleToInt32(std::round(std::cos(t) * r));
    const int v = Convert::DoubleToInt32(std::round(std::sin(t) * r));
    ExtensionGraphics::DrawPictureVBK(g, dimple.get(), truncated((c.X + h) - dimple->Pic->Width() / 2.0),
        truncated((c.Y - v) - dimple->Pic->Height() / 2.0), scale);
}
