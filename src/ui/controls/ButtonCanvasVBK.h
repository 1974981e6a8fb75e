#pragma once

#include "ui/controls/ClickPair.h"
#include "ui/controls/PushCanvas.h"

// The drawn push button: an icon pair with an optional bold caption under it, a pressed look while the mouse is
// held down inside it and a disabled look while it is disabled or its window inactive. It asks its owner for its
// icons once, at the first paint (AskForIcons), raises Action at a release inside it and DoubleClick on the second
// of two presses at most 30 ticks apart (never on two presses in a row). A button with a listener to its Action takes
// the keyboard focus where the desktop lets Tab reach buttons.
class ButtonCanvasVBK : public PushCanvas
{
    Q_OBJECT

public:
    explicit ButtonCanvasVBK(QWidget* parent = nullptr);

    QString TextFont() const { return mTextFont; }
    void TextFont(const QString& font) { setAndInvalidate(mTextFont, font); }
    double TextSize() const { return mTextSize; }
    void TextSize(double size) { setAndInvalidate(mTextSize, size); }
    Color TextColor() const { return mTextColor; }
    void TextColor(Color colour) { setAndInvalidate(mTextColor, colour); }
    Color TextColorBevel() const { return mTextColorBevel; }
    void TextColorBevel(Color colour) { setAndInvalidate(mTextColorBevel, colour); }
    Color TextColorDisabled() const { return mTextColorDisabled; }
    void TextColorDisabled(Color colour) { setAndInvalidate(mTextColorDisabled, colour); }
    // Takes effect at the next paint.
    bool DrawTextBevel() const { return mDrawTextBevel1; }
    void DrawTextBevel(bool on) { mDrawTextBevel1 = on; }
    int BoxOffset() const { return mBoxOffset; }
    void BoxOffset(int offset) { setAndInvalidate(mBoxOffset, offset, true); }

    // Plain fields: assigning one does not redraw.
    PictureVBKRef Icon;
    PictureVBKRef IconPressed;
    PictureVBKRef IconDisabled;

    // Raises Action(-1, -1).
    void Push() override;

signals:
    void AskForIcons();

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    // The button's own Paint: what is drawn here lies under the icon and caption. Subclasses paint their
    // background here; the default raises Paint to the owner.
    virtual void onButtonPaint(Graphics& g) { emit Paint(g); }

private:
    void drawCaption(Graphics& g, bool enabledLook, double blockTop, int iconHeight);

    QString mTextFont;
    double mTextSize = 0;
    Color mTextColor;
    Color mTextColorBevel;
    Color mTextColorDisabled;
    bool mDrawTextBevel1 = false;
    int mBoxOffset = 0;

    bool HasAskedForIcon = false;
    ClickPair mClicks;
};
