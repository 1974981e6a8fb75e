#include "ui/controls/ButtonCanvasVBK.h"

#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

#include <QMetaMethod>

ButtonCanvasVBK::ButtonCanvasVBK(QWidget* parent)
    : CanvasVBK(parent)
{
}

void ButtonCanvasVBK::Caption(const QString& caption)
{
    setAndInvalidate(mCaption, caption, true);
}
void ButtonCanvasVBK::TextFont(const QString& font)
{
    setAndInvalidate(mTextFont, font);
}
void ButtonCanvasVBK::TextSize(double size)
{
    setAndInvalidate(mTextSize, size);
}
void ButtonCanvasVBK::TextColor(Color colour)
{
    setAndInvalidate(mTextColor, colour);
}
void ButtonCanvasVBK::TextColorBevel(Color colour)
{
    setAndInvalidate(mTextColorBevel, colour);
}
void ButtonCanvasVBK::TextColorDisabled(Color colour)
{
    setAndInvalidate(mTextColorDisabled, colour);
}
void ButtonCanvasVBK::BoxOffset(int offset)
{
    setAndInvalidate(mBoxOffset, offset, true);
}

void ButtonCanvasVBK::Push()
{
    emit Action(-1, -1);
}

bool ButtonCanvasVBK::inside(int x, int y) const
{
    return x >= 0 && y >= 0 && x <= width() && y <= height();
}

void ButtonCanvasVBK::onOpen()
{
    emit Open();
    // A piece of the band that answers nothing would be a dead stop for Tab.
    if (isSignalConnected(QMetaMethod::fromSignal(&ButtonCanvasVBK::Action)))
        acceptButtonFocus();
}

bool ButtonCanvasVBK::onKeyDown(const QString& key)
{
    if (!IsPressKey(key))
        return false;
    Push();
    return true;
}

bool ButtonCanvasVBK::onMouseDown(int x, int y)
{
    if (mClicks.Press())
        emit DoubleClick(x, y);
    MousePressed = true;
    MouseIn = true;
    Refresh(true);
    emit MouseDown(x, y);
    return true;
}

void ButtonCanvasVBK::onMouseDrag(int x, int y)
{
    MouseIn = inside(x, y);
    Refresh(true);
    emit MouseDrag(x, y);
}

void ButtonCanvasVBK::onMouseUp(int x, int y)
{
    MousePressed = false;
    MouseIn = inside(x, y);
    Refresh(true);
    emit MouseUp(x, y);
    if (MouseIn)
        emit Action(x, y);
}

void ButtonCanvasVBK::onPaint(Graphics& g)
{
    if (!HasAskedForIcon) {
        HasAskedForIcon = true;
        emit AskForIcons();
    }
    // An icon pair without members cannot be measured: it counts as no icon.
    if (!Icon || !Icon->Pic) {
        onButtonPaint(g);
        return;
    }
    const PictureVBKRef disabled = IconDisabled ? IconDisabled : Icon->MakeDisabledVBK(0);
    const PictureVBKRef pressed = IconPressed ? IconPressed : ExtensionGraphics::MakePressedVBK(*Icon);
    const bool pressedLook = MouseIn && MousePressed;
    const bool enabledLook = IsActive() && isEnabled();
    onButtonPaint(g);

    g.state.TextFont = mTextFont;
    g.state.TextSize = float(mTextSize);
    const int ph = Icon->Pic->Height();
    const int pw = Icon->Pic->Width();
    const int blockHeight = ph + (mCaption.isEmpty() ? 0 : g.TextHeight() + 2);
    const double blockTop = (height() - blockHeight) / 2.0 + mBoxOffset;
    const int left = Convert::DoubleToInt32((width() - pw) / 2.0);
    const int top = Convert::DoubleToInt32(blockTop);
    const PictureVBK* shown = enabledLook ? (pressedLook ? pressed.get() : Icon.get()) : disabled.get();
    ExtensionGraphics::DrawPictureVBK(g, shown, left, top, BackingScale());

    g.state.Bold = true;
    if (!mCaption.isEmpty())
        drawCaption(g, enabledLook, blockTop, ph);
}

void ButtonCanvasVBK::drawCaption(Graphics& g, bool enabledLook, double blockTop, int iconHeight)
{
    const int x = Convert::DoubleToInt32((width() - g.StringWidth(mCaption)) / 2.0);
    const double base = blockTop + iconHeight + g.TextAscent() + 2;
    if (enabledLook && mDrawTextBevel1) {
        g.state.ForeColor = mTextColorBevel;
        g.DrawString(mCaption, x, Convert::DoubleToInt32(base + 1));
    }
    g.state.ForeColor = enabledLook ? mTextColor : mTextColorDisabled;
    g.DrawString(mCaption, x, Convert::DoubleToInt32(base));
}
