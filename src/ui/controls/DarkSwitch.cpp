/*
 * Shows an on or off picture and flips between them on a release or a press key. Both go through
 * the Value setter, which stores a changed value before it raises ValueChanged. onMouseDown arms
 * the press and onMouseUp uses it up; the pointer-over flag decides only which picture is drawn,
 * not whether the release flips.
 */
#include "ui/controls/DarkSwitch.h"

#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"

namespace {

using Accessor = PictureRef (*)();

struct Look
{
    Accessor left, left2x, right, right2x;
};

constexpr Look kNormal { picDarkSwitchLeftNormal, picDarkSwitchLeftNormal2x, picDarkSwitchRightNormal,
    picDarkSwitchRightNormal2x };
constexpr Look kPressed { picDarkSwitchLeftPressed, picDarkSwitchLeftPressed2x, picDarkSwitchRightPressed,
    picDarkSwitchRightPressed2x };
constexpr Look kDisabled { picDarkSwitchLeftDisabled, picDarkSwitchLeftDisabled2x, picDarkSwitchRightDisabled,
    picDarkSwitchRightDisabled2x };

} // namespace

DarkSwitch::DarkSwitch(QWidget* parent)
    : CanvasVBK(parent)
{
    for (const Look& look : { kNormal, kPressed, kDisabled }) // loaded now, so that painting reads no file
        for (Accessor accessor : { look.left, look.left2x, look.right, look.right2x })
            accessor();
}

void DarkSwitch::Value(bool value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so a handler reads the new value, and one that assigns it again
    // stops at the test above.
    m_value = value;
    Invalidate(true);
    emit ValueChanged();
}

void DarkSwitch::onOpen()
{
    resize(37, 16);
    acceptButtonFocus();
}

void DarkSwitch::onPaint(Graphics& g)
{
    const Look& look = !IsActive() || !isEnabled() ? kDisabled : (IsMouseWithin && IsMouseDown ? kPressed : kNormal);
    const PictureVBK pair = m_value ? PictureVBK(look.right(), look.right2x()) : PictureVBK(look.left(), look.left2x());
    ExtensionGraphics::DrawPictureVBK(g, &pair, 0, 0, BackingScale());
}

bool DarkSwitch::onMouseDown(int, int)
{
    if (!isEnabled())
        return false;
    IsMouseDown = true;
    Refresh(true);
    return true;
}

void DarkSwitch::onMouseUp(int, int)
{
    // Only a press the switch took flips it: a refused press on a disabled switch changes nothing.
    if (!IsMouseDown)
        return;
    // Cleared before the flip, so ValueChanged handlers find the press finished.
    IsMouseDown = false;
    Invalidate(false);
    Value(!m_value);
}

void DarkSwitch::onMouseEnter()
{
    IsMouseWithin = true;
    // The pointer changes the look only during a press, so other entries need no repaint.
    if (IsMouseDown)
        Refresh(true);
}

void DarkSwitch::onMouseExit()
{
    IsMouseWithin = false;
    if (IsMouseDown)
        Refresh(true);
}

bool DarkSwitch::onKeyDown(const QString& key)
{
    if (!IsPressKey(key) || !isEnabled())
        return false;
    Value(!m_value);
    return true;
}
