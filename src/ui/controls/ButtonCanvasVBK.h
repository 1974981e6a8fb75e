#pragma once

#include "ui/controls/CanvasVBK.h"
#include "ui/controls/ClickPair.h"

// The drawn push button: an icon pair with an optional bold caption under it, a pressed look while the mouse is
// held down inside it and a disabled look while it is disabled or its window inactive. It asks its owner for its
// icons once, at the first paint (AskForIcons), raises Action at a release inside it and DoubleClick on the second
// of two presses at most 30 ticks apart (never on two presses in a row). A button with a listener to its Action takes
// the keyboard focus where the desktop lets Tab reach buttons.
class ButtonCanvasVBK : public CanvasVBK
{
    Q_OBJECT

public:
    explicit ButtonCanvasVBK(QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    void Caption(const QString& caption);
    QString TextFont() const { return mTextFont; }
    void TextFont(const QString& font);
    double TextSize() const { return mTextSize; }
    void TextSize(double size);
    Color TextColor() const { return mTextColor; }
    void TextColor(Color colour);
    Color TextColorBevel() const { return mTextColorBevel; }
    void TextColorBevel(Color colour);
    Color TextColorDisabled() const { return mTextColorDisabled; }
    void TextColorDisabled(Color colour);
    // Takes effect at the next paint.
    bool DrawTextBevel() const { return mDrawTextBevel1; }
    void DrawTextBevel(bool on) { mDrawTextBevel1 = on; }
    int BoxOffset() const { return mBoxOffset; }
    void BoxOffset(int offset);

    // Plain fields: assigning one does not redraw.
    PictureVBKRef Icon;
    PictureVBKRef IconPressed;
    PictureVBKRef IconDisabled;

    // Raises Action(-1, -1) at once; changes nothing and does not redraw.
    void Push();

signals:
    void Action(int x, int y);
    void AskForIcons();

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    // With the focus, Enter, Return and Space press the button.
    bool onKeyDown(const QString& key) override;
    // The button's own Paint: what is drawn here lies under the icon and caption. Subclasses paint their
    // background here; the default raises Paint to the owner.
    virtual void onButtonPaint(Graphics& g) { emit Paint(g); }

private:
    // One point wider than the base's rule: the right and bottom edges count as inside.
    bool inside(int x, int y) const;
    void drawCaption(Graphics& g, bool enabledLook, double blockTop, int iconHeight);

    QString mCaption;
    QString mTextFont;
    double mTextSize = 0;
    Color mTextColor;
    Color mTextColorBevel;
    Color mTextColorDisabled;
    bool mDrawTextBevel1 = false;
    int mBoxOffset = 0;

    bool MousePressed = false;
    bool MouseIn = false;
    bool HasAskedForIcon = false;
    ClickPair mClicks;
};
