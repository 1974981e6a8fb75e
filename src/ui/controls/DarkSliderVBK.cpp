/*
 * Draws a slider from picture pieces and converts between pointer positions and integer values. A
 * press, a drag or an arrow key computes a value and hands it to the Value setter, which stores
 * it, invalidates and raises ValueChanged; onPaint then places the knob through ValueToX.
 * XYToValue and ValueToX both work over a travel of width() - 14, so a change to one inset must be
 * made in both.
 */
#include "ui/controls/DarkSliderVBK.h"

#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

#include <algorithm>
#include <cmath>

namespace {

using Accessor = PictureRef (*)();

struct Piece
{
    // Functions are stored instead of pictures, so the constant tables below can exist before any
    // picture is loaded.
    Accessor pic, pic2x;
    PictureVBK pair() const { return PictureVBK(pic(), pic2x()); }
};

constexpr Piece kLeft { picDarkSliderTrackLeft, picDarkSliderTrackLeft2x };
constexpr Piece kMid { picDarkSliderTrackMid, picDarkSliderTrackMid2x };
constexpr Piece kRight { picDarkSliderTrackRight, picDarkSliderTrackRight2x };
constexpr Piece kLeftDisabled { picDarkSliderTrackLeftDisabled, picDarkSliderTrackLeftDisabled2x };
constexpr Piece kMidDisabled { picDarkSliderTrackMidDisabled, picDarkSliderTrackMidDisabled2x };
constexpr Piece kRightDisabled { picDarkSliderTrackRightDisabled, picDarkSliderTrackRightDisabled2x };
constexpr Piece kKnob { picDarkSliderKnobRegular, picDarkSliderKnobRegular2x };
constexpr Piece kKnobPressed { picDarkSliderKnobPressed, picDarkSliderKnobPressed2x };
constexpr Piece kKnobDisabled { picDarkSliderKnobDisabled, picDarkSliderKnobDisabled2x };

int widthOf(const PictureVBK& pair)
{
    // A missing picture counts as 0 wide; onPaint tests for that before it divides by the middle
    // width.
    return pair.Pic ? pair.Pic->Width() : 0;
}

} // namespace

DarkSliderVBK::DarkSliderVBK(QWidget* parent)
    : CanvasVBK(parent)
{
    for (const Piece& piece : { kLeft, kMid, kRight, kLeftDisabled, kMidDisabled, kRightDisabled, kKnob, kKnobPressed,
             kKnobDisabled }) { // loaded now, so that painting reads no file
        piece.pic();
        piece.pic2x();
    }
}

void DarkSliderVBK::Value(int value)
{
    setAndInvalidate(mValue, value);
    emit ValueChanged();
}

void DarkSliderVBK::onOpen()
{
    CanvasVBK::onOpen();
    acceptButtonFocus();
}

void DarkSliderVBK::Maximum(int value)
{
    setAndInvalidate(mMaximum, value);
}
void DarkSliderVBK::Minimum(int value)
{
    setAndInvalidate(mMinimum, value);
}

int DarkSliderVBK::XYToValue(int x, int) const
{
    // A track of no length, or no range, has only its minimum (a division by zero would give no number).
    const int travel = width() - 14;
    // With width 114 and a range of 0 to 10, travel is 100 and x = 57 gives f = 0.5, hence value
    // 5.
    const double f = travel > 0 ? double(x - 7) / travel : 0.0;
    // The range is computed in double because the difference of two ints can overflow. Positions
    // outside the travel are then clamped; if Minimum exceeds Maximum, the result is Maximum.
    double v = f * (double(mMaximum) - mMinimum) + mMinimum;
    v = std::min(double(mMaximum), std::max(double(mMinimum), v));
    return Convert::DoubleToInt32(std::round(v));
}

int DarkSliderVBK::ValueToX(int value) const
{
    const qint64 range = qint64(mMaximum) - mMinimum;
    if (range == 0)
        return 0;
    const qint64 d = qint64(value) - mMinimum;
    // With width 114 and a range of 0 to 10, value 5 gives n = 50. Nothing is clamped here: value
    // 12 gives 120, beyond the travel.
    const int n = Convert::DoubleToInt32(double(d * (width() - 14)) / double(range));
    return Convert::DoubleToInt32(n + 7 - 6.5);
}

bool DarkSliderVBK::onMouseDown(int x, int y)
{
    iLastDragX = x;
    iLastDragY = y;
    isDragging = true;
    Value(XYToValue(x, y));
    Invalidate(true);
    return true;
}

void DarkSliderVBK::onMouseDrag(int x, int y)
{
    if (x == iLastDragX && y == iLastDragY)
        return;
    iLastDragX = x;
    iLastDragY = y;
    const int v = XYToValue(x, y);
    // The setter raises ValueChanged even for an equal value, so this test keeps small movements
    // within one step silent.
    if (v == mValue)
        return;
    Value(v);
    isDragging = true;
    Invalidate(true);
}

void DarkSliderVBK::onMouseUp(int x, int y)
{
    iLastDragX = -1;
    iLastDragY = -1;
    // The value has already followed the press and the drags, so without LiveScroll the release
    // only ends the pressed look.
    if (LiveScroll)
        Value(XYToValue(x, y));
    isDragging = false;
    Invalidate(true);
}

bool DarkSliderVBK::onKeyDown(const QString& key)
{
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    // At the end of the range the step assigns the same value again, which still raises
    // ValueChanged.
    if (code == 28)
        Value(std::max(mValue - 1, mMinimum));
    else if (code == 29)
        Value(std::min(mValue + 1, mMaximum));
    return false; // the arrows go on to the window as well
}

void DarkSliderVBK::onPaint(Graphics& g)
{
    const int scale = BackingScale();
    const bool disabled = !IsActive() || !isEnabled();
    const PictureVBK left = (disabled ? kLeftDisabled : kLeft).pair();
    const PictureVBK mid = (disabled ? kMidDisabled : kMid).pair();
    const PictureVBK right = (disabled ? kRightDisabled : kRight).pair();
    const PictureVBK knob = (disabled ? kKnobDisabled : (isDragging ? kKnobPressed : kKnob)).pair();

    ExtensionGraphics::DrawPictureVBK(g, &left, 7, 1, scale);
    int x = 7 + widthOf(left);
    const int midWidth = widthOf(mid);
    // count + 1 middle pieces, whatever their width: the track reaches the right cap.
    if (midWidth >= 1) {
        // With width 114, caps of 4 and a middle of 1, count is 92: 93 pieces start at 11 and the
        // right cap follows at 104. When the caps leave no room, floor gives a negative count and
        // the loop draws nothing.
        const int count = int(std::floor(double(width() - widthOf(left) - widthOf(right) - 14) / midWidth));
        for (int i = 0; i <= count; ++i) {
            ExtensionGraphics::DrawPictureVBK(g, &mid, x, 1, scale);
            x += midWidth;
        }
    }
    ExtensionGraphics::DrawPictureVBK(g, &right, x, 1, scale);
    // Drawn last, so that the knob lies over the track.
    ExtensionGraphics::DrawPictureVBK(g, &knob, ValueToX(mValue), 0, scale);
}
