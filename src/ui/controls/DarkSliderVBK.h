#pragma once

#include "ui/controls/CanvasVBK.h"

// A horizontal slider for dark surfaces, drawn from picture pairs: a track of a left cap, a repeated middle piece
// and a right cap, and a knob. A press puts the knob under the pointer, a drag makes it follow, the left and right
// arrows step by one while it has the focus, which it takes where the desktop lets Tab reach buttons. Every
// assignment of Value raises ValueChanged, also of the value it already has; Value is not held to the range.
class DarkSliderVBK : public CanvasVBK
{
    Q_OBJECT

public:
    explicit DarkSliderVBK(QWidget* parent = nullptr);

    int Value() const { return mValue; }
    void Value(int value);
    int Maximum() const { return mMaximum; }
    void Maximum(int value);
    int Minimum() const { return mMinimum; }
    void Minimum(int value);
    int PageStep = 0;
    int LineStep = 0;
    // The release assigns the value under the pointer once more.
    bool LiveScroll = false;

    // The left edge of the knob picture for a value.
    virtual int ValueToX(int value) const;
    // The value of a pointer position; y is not used.
    virtual int XYToValue(int x, int y) const;

signals:
    void ValueChanged();

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    bool onKeyDown(const QString& key) override;

private:
    int mValue = 0;
    int mMaximum = 0;
    int mMinimum = 0;
    bool isDragging = false;
    int iLastDragX = -1;
    int iLastDragY = -1;
};
