#pragma once

#include "ui/controls/CanvasVBK.h"

// A drawn push button with a caption and no icon, in a light or a dark look, regular (23 high) or small (18 or 19
// high). The size is chosen once, from the height at the first paint, and the height is held to it from then on.
// Action comes at a release inside, at Enter, Return or Space while it has the focus, and from Push.
class TexturedButtonVBK : public CanvasVBK
{
    Q_OBJECT

public:
    explicit TexturedButtonVBK(QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    void Caption(const QString& caption);
    bool DrawPressed() const { return mDrawPressed; }
    void DrawPressed(bool on);
    bool TextBold() const { return mTextBold; }
    void TextBold(bool on);
    bool TextItalic() const { return mTextItalic; }
    void TextItalic(bool on);
    bool TextUnderline() const { return mTextUnderline; }
    void TextUnderline(bool on);
    bool DarkButton() const { return mDarkButton; }
    void DarkButton(bool on);
    bool OnDarkBackground() const { return mOnDarkBackground; }
    void OnDarkBackground(bool on);

    // Raises Action(0, 0) at once; changes nothing and does not redraw.
    virtual void Push();
    // Chooses the size once, from the present height.
    virtual void InitializeControl();

    // The height the button keeps: 23, or 18 or 19 for the small size (0 before the size is chosen).
    int ButtonHeight() const;

signals:
    void Action(int x, int y);

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    bool onKeyDown(const QString& key) override;

private:
    bool inside(int x, int y) const;
    void drawDarkBody(Graphics& g, int h, bool pressed);
    void drawLightBody(Graphics& g, int h, bool pressed);
    void drawCaption(Graphics& g, int h, bool pressed, bool enabledLook);

    QString mCaption;
    bool mDrawPressed = false;
    bool mTextBold = false;
    bool mTextItalic = false;
    bool mTextUnderline = false;
    bool mDarkButton = false;
    bool mOnDarkBackground = false;

    bool MousePressed = false;
    bool MouseIn = false;
    bool HasInitialized = false;
    bool small_version = false;
    bool m_smallIs18 = false;
};
