#pragma once

#include "ui/controls/CanvasVBK.h"

// A glass button with a centred caption and a one-point border on any of its sides; Value picks blue (on) or
// white-grey (off) glass. It never changes its own Value: a click raises Action and the owner decides. Whether the
// pointer is over it follows only the enter and exit events, so a press that leaves the button raises no Action.
// Where the desktop lets Tab reach buttons it takes the focus, and Space, Return or Enter raise Action.
class CustomBevelButtonVBK : public CanvasVBK
{
    Q_OBJECT

public:
    explicit CustomBevelButtonVBK(QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    void Caption(const QString& caption);
    bool Value() const { return mValue; }
    void Value(bool on) { setAndInvalidate(mValue, on, false); }
    bool HasTopBorder() const { return mHasTopBorder; }
    void HasTopBorder(bool on) { setAndInvalidate(mHasTopBorder, on, false); }
    bool HasBottomBorder() const { return mHasBottomBorder; }
    void HasBottomBorder(bool on) { setAndInvalidate(mHasBottomBorder, on, false); }
    bool HasLeftBorder() const { return mHasLeftBorder; }
    void HasLeftBorder(bool on) { setAndInvalidate(mHasLeftBorder, on, false); }
    bool HasRightBorder() const { return mHasRightBorder; }
    void HasRightBorder(bool on) { setAndInvalidate(mHasRightBorder, on, false); }

signals:
    void Action();

protected:
    void onOpen() override { acceptButtonFocus(); }
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseEnter() override;
    void onMouseExit() override;
    bool onKeyDown(const QString& key) override;

private:
    QString mCaption;
    bool mValue = false;
    bool mHasTopBorder = false;
    bool mHasBottomBorder = false;
    bool mHasLeftBorder = false;
    bool mHasRightBorder = false;

    bool IsMouseDown = false;
    bool IsMouseWithin = false;
};
