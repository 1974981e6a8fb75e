/*
 * Paints one bar segment and turns its mouse and key input into signals, with the role flags
 * deciding which. A press stores its position and its place in a click pair; the drag uses both to
 * work out the position a grip asks for, and the release raises Action for a button. Each paint
 * chooses the icon pair anew, then draws the face, arrow, icon, caption and borders in that order.
 * Moving a dragged grip is left to whoever receives RequestNewPosition.
 */
#include "ui/controls/UtilityButtonBar.h"

#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

UtilityButtonBar::UtilityButtonBar(QWidget* parent)
    : CanvasVBK(parent)
{
    picBorderlessResizer(); // loaded now, so that painting reads no file
    picBorderlessResizer2x();
}

void UtilityButtonBar::Caption(const QString& caption)
{
    setAndInvalidate(mCaption, caption, false);
}
void UtilityButtonBar::TextBold(bool on)
{
    setAndInvalidate(mTextBold, on, false);
}
void UtilityButtonBar::TextItalic(bool on)
{
    setAndInvalidate(mTextItalic, on, false);
}
void UtilityButtonBar::TextUnderline(bool on)
{
    setAndInvalidate(mTextUnderline, on, false);
}
void UtilityButtonBar::Icon(PictureVBKRef pair)
{
    setAndInvalidate(mIcon, std::move(pair), false);
}

void UtilityButtonBar::DrawPressed(bool on)
{
    if (on != mDrawPressed)
        setAndInvalidate(mDrawPressed, on, false);
}

void UtilityButtonBar::Push()
{
    if (IsButton)
        emit Action(0, 0);
}

void UtilityButtonBar::onOpen()
{
    // A segment wider than high is dragged up and down, so it gets the vertical split cursor; a
    // square one counts as horizontal.
    if (IsResizerHandle)
        setCursor(height() < width() ? Qt::SplitVCursor : Qt::SplitHCursor);
    if (IsButton)
        acceptButtonFocus();
    emit Open();
}

bool UtilityButtonBar::onMouseDown(int x, int y)
{
    // The point where the grip was grabbed; onMouseDrag subtracts it so the grip does not jump to
    // the pointer.
    xMouseDown = x;
    yMouseDown = y;
    // A second press raises DoubleClick and then MouseDown as well.
    if (mClicks.Press())
        emit DoubleClick(x, y);
    if (IsButton)
        Refresh(false);
    emit MouseDown(x, y);
    return true;
}

void UtilityButtonBar::onMouseDrag(int x, int y)
{
    if (IsButton) {
        // The pressed face depends on whether the pointer is within the segment, which can change
        // during a drag.
        Refresh(false);
    } else if (IsResizerHandle && !mClicks.Second()) {
        // Parent coordinates are needed because the grip itself may move under the pointer. A grip
        // at y 100, grabbed at 3 and now dragged to its own y 8, gives 108 - 3 = 105. A request
        // equal to the present position is not sent.
        const QPoint inParent = mapToParent(QPoint(x, y));
        if (height() < width()) {
            const int pos = inParent.y() - yMouseDown;
            if (pos != this->y())
                emit RequestNewPosition(pos);
        } else {
            const int pos = inParent.x() - xMouseDown;
            if (pos != this->x())
                emit RequestNewPosition(pos);
        }
    }
    emit MouseDrag(x, y);
}

void UtilityButtonBar::onMouseUp(int x, int y)
{
    if (!IsButton) {
        emit MouseUp(x, y);
        return;
    }
    // MouseUp comes before Action, and the release point is not tested against the segment's
    // bounds.
    Refresh(false);
    emit MouseUp(x, y);
    emit Action(x, y);
}

bool UtilityButtonBar::onKeyDown(const QString& key)
{
    if (!IsButton || !IsPressKey(key))
        return false;
    Push();
    return true;
}

void UtilityButtonBar::onPaint(Graphics& g)
{
    // The grip picture wins over Icon, and Icon wins over ProvideIcons.
    if (IsResizerHandle)
        pIcon = std::make_shared<PictureVBK>(picBorderlessResizer(), picBorderlessResizer2x());
    else
        pIcon = mIcon ? mIcon : (ProvideIcons ? ProvideIcons() : nullptr);
    if (pIcon && !pIcon->Pic)
        pIcon = nullptr; // a pair without members has nothing to draw or to measure
    // Made after the check above, because it reads Pic from the pair.
    pIconDisabled = pIcon ? std::make_shared<PictureVBK>(ExtensionGraphics::MakeDisabledVBK(pIcon->Pic, 0),
                        ExtensionGraphics::MakeDisabledVBK(pIcon->Pic2x, 0))
                          : nullptr;
    const int w = g.Width(), h = g.Height();
    if (w < 1 || h < 1)
        return;

    const int textShift = (HasTopBorder ? 1 : 0) - (HasBottomBorder ? 1 : 0);
    g.state.TextFont = TextFont;
    g.state.TextSize = float(TextSize);
    // The flags only add to a style already set on g; they do not remove one.
    g.state.Bold = g.state.Bold || mTextBold;
    g.state.Italic = g.state.Italic || mTextItalic;
    g.state.Underline = g.state.Underline || mTextUnderline;

    const bool pressed = (MouseIsWithin && MouseIsDown) || mDrawPressed;
    const int top = HasTopBorder ? 1 : 0;
    ExtensionGraphics::PaintGradientVBK(
        g, 0, 9, top, Color(pressed ? 0xC5C5C5 : 0xFEFEFE), Color(pressed ? 0xC1C1C1 : 0xF6F6F6), -1, -1, false);
    const Color rest(pressed ? 0xBABABA : 0xEBEBEB);
    // With h = 24 and a top border the upper part gets 9 from row 1 and this one 12 from row 11,
    // so 11 + 12 reaches row 23, the last.
    ExtensionGraphics::PaintGradientVBK(g, 0, h - top - 11, top + 10, rest, rest, -1, -1, false);

    if (IsPopupButton) {
        const int midY = h / 2 - 1, arrowX = w - 14;
        g.state.ForeColor = Color(0x000000);
        g.FillPolygon(QPolygon({ QPoint(arrowX, midY), QPoint(arrowX + 6, midY), QPoint(arrowX + 3, midY + 3) }));
    }

    const bool live = IsActive() && isEnabled();
    g.state.ForeColor
        = Color::FromQColor(palette().color(live ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Only a top border without a bottom one moves the text, by half a pixel before conversion: h
    // = 24, text height 14 and ascent 11 give 16.5 instead of 16.
    const int baseline
        = Convert::DoubleToInt32((h + (textShift > 0 ? textShift : 0) - g.TextHeight()) / 2.0 + g.TextAscent());

    int iconRight = 0;
    if (const PictureVBK* shown = live ? pIcon.get() : pIconDisabled.get()) {
        const int iw = shown->Pic->Width(), ih = shown->Pic->Height();
        const int iconY = Convert::DoubleToInt32((h - ih) / 2.0);
        if (mCaption.isEmpty()) {
            ExtensionGraphics::DrawPictureVBK(g, shown, Convert::DoubleToInt32((w - iw) / 2.0), iconY, BackingScale());
        } else {
            ExtensionGraphics::DrawPictureVBK(g, shown, 8, iconY, BackingScale());
            // Stays 0 without an icon or for an icon shown alone; drawCaption relies on that to
            // choose its left margin.
            iconRight = iw + 8;
        }
    }
    drawCaption(g, iconRight, baseline);

    // The borders come last so that the face and the icon cannot cover them.
    g.state.ForeColor = BorderColor;
    if (HasTopBorder)
        g.DrawLine(0, 0, w - 1, 0);
    if (HasLeftBorder)
        g.DrawLine(0, 0, 0, h - 1);
    if (HasRightBorder)
        g.DrawLine(w - 1, 0, w - 1, h - 1);
    if (HasBottomBorder)
        g.DrawLine(0, h - 1, w - 1, h - 1);
}

void UtilityButtonBar::drawCaption(Graphics& g, int iconRight, int baseline)
{
    const int w = g.Width();
    // A pop-up button ignores CaptionAlignment.
    if (IsPopupButton) {
        g.DrawString(mCaption, iconRight + 8, baseline, w - 14, true);
        return;
    }
    if (mCaption.isEmpty())
        return;
    if (CaptionAlignment == 1) {
        // With w = 100, a 16-wide icon (iconRight 24) and both side borders, x is 24 + 4 + 1 = 29
        // and the width 76 - 2 = 74.
        int x = iconRight == 0 ? 12 : iconRight + 4;
        int width = w - 24;
        if (HasLeftBorder) {
            x += 1;
            width -= 1;
        }
        if (HasRightBorder)
            width -= 1;
        if (width > 0)
            g.DrawString(mCaption, x, baseline, width, true);
        return;
    }
    // A left border alone shifts the text by 1, a right one by -1, and both cancel out: w = 100
    // and a 40-wide caption without an icon give 30, or 31 with only a left border. No width limit
    // is passed here.
    const double x
        = (HasLeftBorder ? 1 : 0) - (HasRightBorder ? 1 : 0) + (w - g.StringWidth(mCaption)) / 2.0 + iconRight;
    g.DrawString(mCaption, Convert::DoubleToInt32(x), baseline);
}
