/*
 * Draws a captioned push button in layers and holds it to one of three heights. Each paint first
 * calls InitializeControl, which has an effect only once, then draws the dark or light body and
 * finally the caption over it. Drawing follows ButtonHeight, not the widget's present height, so a
 * button of the wrong height is painted at its proper size before the resize comes. The flags for
 * look and text style are read during the paint.
 */
#include "ui/controls/TexturedButtonVBK.h"

#include "foundation/GlobalMethods.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"

#include <QPainter>
#include <QTimer>

TexturedButtonVBK::TexturedButtonVBK(QWidget* parent)
    : PushCanvas(parent)
{
}

void TexturedButtonVBK::Push()
{
    emit Action(0, 0);
}

void TexturedButtonVBK::InitializeControl()
{
    if (HasInitialized)
        return;
    // A height of 25 gives the regular 23; 20 gives the small size at 19; exactly 18 stays 18.
    small_version = height() <= 22;
    m_smallIs18 = height() == 18;
    HasInitialized = true;
}

int TexturedButtonVBK::ButtonHeight() const
{
    // Before the size is chosen both flags are false and would wrongly read as the regular size.
    if (!HasInitialized)
        return 0;
    return small_version ? (m_smallIs18 ? 18 : 19) : 23;
}

void TexturedButtonVBK::onOpen()
{
    emit Open();
    acceptButtonFocus();
}

void TexturedButtonVBK::onPaint(Graphics& g)
{
    InitializeControl();
    if (g.Width() < 1 || g.Height() < 1)
        return;
    const int h = ButtonHeight();
    // The timer is bound to this button, so it does nothing once the button is gone. The height is
    // tested again inside because several paints may each have queued a call.
    if (height() != h) {
        // A paint may not resize its own widget: the height is put right just after it.
        QTimer::singleShot(0, this, [this] {
            if (height() != ButtonHeight())
                resize(width(), ButtonHeight());
        });
    }
    // The property can hold the button down without a real press.
    const bool pressed = PressedLook() || mDrawPressed;
    // isEnabled() is already false when any parent is disabled.
    const bool enabledLook = IsActive() && isEnabled();
    if (mDarkButton)
        drawDarkBody(g, h, pressed);
    else
        drawLightBody(g, h, pressed);
    g.state.AntiAlias = true;
    drawCaption(g, h, pressed, enabledLook);
}

void TexturedButtonVBK::drawDarkBody(Graphics& g, int h, bool pressed)
{
    const int w = width();
    g.state.ForeColor = Color(0x000000);
    g.FillRoundRect(0, 0, w, h - 1, 6, 6);
    g.state.ForeColor = Color(pressed ? 0x131313 : 0x626262);
    g.DrawLine(2, 1, w - 3, 1);
    // For h = 23 half is 11: the upper gradient gets 9 and 2, the lower one 8 and 11, which keeps
    // both above the line at row 20.
    const int half = h / 2;
    ExtensionGraphics::PaintGradientVBK(
        g, 0, half - 2, 2, Color(pressed ? 0x161616 : 0x444444), Color(pressed ? 0x151515 : 0x2B2B2B), 1, w - 2, false);
    ExtensionGraphics::PaintGradientVBK(g, 0, h - half - 4, half, Color(pressed ? 0x131313 : 0x222222),
        Color(pressed ? 0x1C1C1C : 0x2A2A2A), 1, w - 2, false);
    g.state.ForeColor = Color(0x2F2F2F);
    g.DrawLine(2, h - 3, w - 3, h - 3);
    // White at 34 of 255; a painter always takes a translucent colour, so the opaque fallback is never needed.
    g.state.ForeColor = Color(0xDDFFFFFF);
    g.DrawLine(3, h - 1, w - 4, h - 1);
}

void TexturedButtonVBK::drawLightBody(Graphics& g, int h, bool pressed)
{
    const int w = width();
    const int s = BackingScale();
    // The body leaves the first and last row to the outline: for h = 23 it is 21 high, drawn from
    // row 1. It is built at s times the size, so it stays sharp on a scaled screen.
    if (h - 2 >= 1) {
        const PictureRef body = Picture::New(w * s, (h - 2) * s);
        Graphics bodyG(body->Image());
        ExtensionGraphics::PaintGradientNewVBK(bodyG, false, 0, 0, body->Width(), body->Height(),
            Color(pressed ? 0x7A787A : 0xFDFEFD), Color(pressed ? 0xB2B3B3 : 0xBBB9B9), 0);
        QImage mask(body->Width(), body->Height(), QImage::Format_Grayscale8);
        mask.fill(255);
        {
            // The inner block ends the painter before the image is moved into SetMask; a painter
            // must not outlive its image. The radius grows with s like the picture itself.
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0));
            p.drawRoundedRect(QRectF(0, 0, body->Width(), body->Height()), 4.0 * s, 4.0 * s);
        }
        body->SetMask(std::move(mask));
        g.DrawPicture(*body, 0, 1, w, h - 2);
    }
    g.state.ForeColor = Color(0x6A6A6A);
    g.DrawRoundRect(0, 0, w, h, 8, 8);
}

void TexturedButtonVBK::drawCaption(Graphics& g, int h, bool pressed, bool enabledLook)
{
    g.state.TextFont = small_version ? QStringLiteral("SmallSystem") : QStringLiteral("System");
    g.state.TextSize = float(GlobalMethods::Win32FixFontSize(g.state.TextFont, 0));
    const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
    const Color captionColour = enabledLook ? (mDarkButton ? Color(0xE5E5E5) : Color::FromQColor(text))
                                            : Color(mDarkButton ? 0x666666 : 0x606060);
    // The font must be set before this measurement. With h = 23, a text height of 15 and an ascent
    // of 12 the baseline is 4 + 12 = 16; the small size sits one pixel higher.
    int y = Convert::DoubleToInt32((h - g.TextHeight()) / 2.0 + g.TextAscent());
    if (small_version)
        y -= 1;
    const QString caption = Caption();
    if (caption.isEmpty())
        return;
    // Set before StringWidth, since bold or italic text can differ in width and would be centred
    // wrongly.
    g.state.Bold = mTextBold;
    g.state.Italic = mTextItalic;
    g.state.Underline = mTextUnderline;
    // A button 100 wide centres a 60-wide caption at 20. A 120-wide caption would start at -10, so
    // it starts at 8 and is given 84.
    const int x = std::max(8, Convert::DoubleToInt32((width() - g.StringWidth(caption)) / 2.0));
    const int available = width() - 16;
    if (available <= 0)
        return;
    // A light copy one pixel lower gives an engraved look. It has to be drawn first so that the
    // caption covers it.
    if (enabledLook && !mDarkButton) {
        g.state.ForeColor = Color(pressed ? 0xC5C5C5 : 0xDCDCDC);
        g.DrawString(caption, x, y + 1, available, true);
    }
    g.state.ForeColor = captionColour;
    g.DrawString(caption, x, y, available, true);
}
