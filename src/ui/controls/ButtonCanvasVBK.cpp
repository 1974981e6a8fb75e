/*
 * Turns presses and releases into signals and paints a button as background, icon and caption, in
 * that order. A press passes through PushCanvas, drags follow the pointer, and the release decides
 * whether Action is raised. Painting first lets the owner supply the icons, then picks one of them
 * by the enabled and pressed looks.
 */
#include "ui/controls/ButtonCanvasVBK.h"

#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

#include <QMetaMethod>

ButtonCanvasVBK::ButtonCanvasVBK(QWidget* parent)
    : PushCanvas(parent)
{
}

void ButtonCanvasVBK::Push()
{
    emit Action(-1, -1);
}

void ButtonCanvasVBK::onOpen()
{
    emit Open();
    // A piece of the band that answers nothing would be a dead stop for Tab.
    if (isSignalConnected(QMetaMethod::fromSignal(&ButtonCanvasVBK::Action)))
        acceptButtonFocus();
}

bool ButtonCanvasVBK::onMouseDown(int x, int y)
{
    if (mClicks.Press())
        emit DoubleClick(x, y);
    PushCanvas::onMouseDown(x, y);
    emit MouseDown(x, y);
    return true;
}

void ButtonCanvasVBK::onMouseDrag(int x, int y)
{
    // Every drag redraws, whether or not the pointer crossed the edge.
    followPointer(x, y);
    Refresh(true);
    emit MouseDrag(x, y);
}

void ButtonCanvasVBK::onMouseUp(int x, int y)
{
    // The answer is taken before MouseUp is raised, so nothing the owner does in that handler
    // changes whether Action follows.
    const bool in = release(x, y);
    emit MouseUp(x, y);
    if (in)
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
    // A missing disabled or pressed icon is derived from the normal one at each paint; the result
    // is not stored in the fields.
    const PictureVBKRef disabled = IconDisabled ? IconDisabled : Icon->MakeDisabledVBK(0);
    const PictureVBKRef pressed = IconPressed ? IconPressed : ExtensionGraphics::MakePressedVBK(*Icon);
    const bool pressedLook = PressedLook();
    const bool enabledLook = IsActive() && isEnabled();
    onButtonPaint(g);

    g.state.TextFont = mTextFont;
    g.state.TextSize = float(mTextSize);
    const int ph = Icon->Pic->Height();
    const int pw = Icon->Pic->Width();
    // Icon and caption are centred as one block. With a height of 60, an icon of 32 and a text
    // height of 14, the block is 48 high and starts at 6 plus mBoxOffset.
    const int blockHeight = ph + (Caption().isEmpty() ? 0 : g.TextHeight() + 2);
    const double blockTop = (height() - blockHeight) / 2.0 + mBoxOffset;
    const int left = Convert::DoubleToInt32((width() - pw) / 2.0);
    const int top = Convert::DoubleToInt32(blockTop);
    const PictureVBK* shown = enabledLook ? (pressedLook ? pressed.get() : Icon.get()) : disabled.get();
    ExtensionGraphics::DrawPictureVBK(g, shown, left, top, BackingScale());

    g.state.Bold = true;
    if (!Caption().isEmpty())
        drawCaption(g, enabledLook, blockTop, ph);
}

void ButtonCanvasVBK::drawCaption(Graphics& g, bool enabledLook, double blockTop, int iconHeight)
{
    const QString caption = Caption();
    const int x = Convert::DoubleToInt32((width() - g.StringWidth(caption)) / 2.0);
    const double base = blockTop + iconHeight + g.TextAscent() + 2;
    // The bevel is the same text one pixel lower, drawn first so that the caption lies over it.
    if (enabledLook && mDrawTextBevel1) {
        g.state.ForeColor = mTextColorBevel;
        g.DrawString(caption, x, Convert::DoubleToInt32(base + 1));
    }
    g.state.ForeColor = enabledLook ? mTextColor : mTextColorDisabled;
    g.DrawString(caption, x, Convert::DoubleToInt32(base));
}
