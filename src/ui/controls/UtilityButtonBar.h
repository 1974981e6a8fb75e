#pragma once

#include "ui/controls/CanvasVBK.h"
#include "ui/controls/ClickPair.h"

#include <QVariant>

#include <functional>

// One segment of a light-grey utility bar: a two-part gradient face, optional border lines, an icon and a caption.
// As a button (IsButton) it raises Action at every release of a press on it and at Enter, Return or Space; as a
// pop-up button it draws a down arrow; as a splitter grip (IsResizerHandle) it shows the grip picture and the
// splitter cursor and, while dragged, asks its owner through RequestNewPosition for the Top (a segment wider than
// high) or Left (otherwise), in its parent's coordinates, that keeps the grip under the pointer. It moves nothing
// itself. IsButton wins over IsResizerHandle for the drag; the grip decides the icon.
class UtilityButtonBar : public CanvasVBK
{
    Q_OBJECT

public:
    explicit UtilityButtonBar(QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    void Caption(const QString& caption);
    // 1: left-aligned after the icon; anything else: centred. Shows at the next paint.
    int CaptionAlignment = 0;
    QVariant CaptionTag;
    QString TextFont;
    int TextSize = 0;
    bool TextBold() const { return mTextBold; }
    void TextBold(bool on);
    bool TextItalic() const { return mTextItalic; }
    void TextItalic(bool on);
    bool TextUnderline() const { return mTextUnderline; }
    void TextUnderline(bool on);
    bool DrawPressed() const { return mDrawPressed; }
    // An equal value does nothing.
    void DrawPressed(bool on);
    // Shows at the next paint.
    Color BorderColor;
    PictureVBKRef Icon() const { return mIcon; }
    void Icon(PictureVBKRef pair);

    bool IsButton = false;
    bool IsPopupButton = false;
    bool IsResizerHandle = false;
    bool HasTopBorder = false;
    bool HasLeftBorder = false;
    bool HasBottomBorder = false;
    bool HasRightBorder = false;

    // Asked at every paint while Icon is none and the segment is no grip: the pair to draw, or none.
    std::function<PictureVBKRef()> ProvideIcons;

    // Raises Action(0, 0) when the segment is a button.
    virtual void Push();

signals:
    void Action(int x, int y);
    void RequestNewPosition(int pos);

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    bool onKeyDown(const QString& key) override;

private:
    void drawCaption(Graphics& g, int iconRight, int baseline);

    QString mCaption;
    bool mTextBold = false;
    bool mTextItalic = false;
    bool mTextUnderline = false;
    bool mDrawPressed = false;
    PictureVBKRef mIcon;

    PictureVBKRef pIcon;
    PictureVBKRef pIconDisabled;
    int xMouseDown = 0;
    int yMouseDown = 0;
    ClickPair mClicks;
};
