#pragma once

#include "ui/controls/PushCanvas.h"

// A drawn push button with a caption and no icon, in a light or a dark look, regular (23 high) or small (18 or 19
// high). The size is chosen once, from the height at the first paint, and the height is held to it from then on.
// Action comes at a release inside, at Enter, Return or Space while it has the focus, and from Push.
class TexturedButtonVBK : public PushCanvas
{
    Q_OBJECT

public:
    explicit TexturedButtonVBK(QWidget* parent = nullptr);

    bool DrawPressed() const { return mDrawPressed; }
    void DrawPressed(bool on) { setAndInvalidate(mDrawPressed, on); }
    bool TextBold() const { return mTextBold; }
    void TextBold(bool on) { setAndInvalidate(mTextBold, on); }
    bool TextItalic() const { return mTextItalic; }
    void TextItalic(bool on) { setAndInvalidate(mTextItalic, on); }
    bool TextUnderline() const { return mTextUnderline; }
    void TextUnderline(bool on) { setAndInvalidate(mTextUnderline, on); }
    bool DarkButton() const { return mDarkButton; }
    void DarkButton(bool on) { setAndInvalidate(mDarkButton, on); }
    bool OnDarkBackground() const { return mOnDarkBackground; }
    void OnDarkBackground(bool on) { setAndInvalidate(mOnDarkBackground, on); }

    // Raises Action(0, 0).
    void Push() override;
    // Chooses the size once, from the present height.
    virtual void InitializeControl();

    // The height the button keeps: 23, or 18 or 19 for the small size (0 before the size is chosen).
    int ButtonHeight() const;

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;

private:
    void drawDarkBody(Graphics& g, int h, bool pressed);
    void drawLightBody(Graphics& g, int h, bool pressed);
    void drawCaption(Graphics& g, int h, bool pressed, bool enabledLook);

    bool mDrawPressed = false;
    bool mTextBold = false;
    bool mTextItalic = false;
    bool mTextUnderline = false;
    bool mDarkButton = false;
    bool mOnDarkBackground = false;

    bool HasInitialized = false;
    bool small_version = false;
    bool m_smallIs18 = false;
};
