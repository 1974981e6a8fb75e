#pragma once

#include "ui/controls/CanvasVBK.h"

// A small round colour well: the colour as a disc inside a dark ring, or a red stroke when it holds none; with
// picking allowed, a click opens the colour picker, and so do Space and Return where buttons take the focus. Every
// ThisColor assignment raises ColorChanged twice (once through HasColor), and HasColor raises it on every
// assignment.
class CanvasColorPicker : public CanvasVBK
{
    Q_OBJECT

public:
    explicit CanvasColorPicker(QWidget* parent = nullptr);

    Color ThisColor() const { return mThiscolor; }
    void ThisColor(Color colour);
    bool HasColor() const { return mHascolor; }
    void HasColor(bool has);

    QString ColorName;
    bool AlwaysColored = false;
    bool AllowPicking = false;

    // Opens the modal colour picker (ColorChooser) with "Choose the <ColorName> color"; a confirmed colour becomes
    // ThisColor.
    void PickColor();

    // The dark ring around the colour.
    static constexpr Color DarkBevelColor { 0x4D4D4D };

signals:
    void ColorChanged();

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onKeyDown(const QString& key) override;
    bool onMouseDown(int x, int y) override;
    void onMouseUp(int x, int y) override;

private:
    Color mThiscolor;
    bool mHascolor = false;
};
