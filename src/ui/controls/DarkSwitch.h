#pragma once

#include "ui/controls/CanvasVBK.h"

// A 37 x 16 on/off switch for dark surroundings, drawn from six picture pairs. A click toggles it (the release
// flips it wherever it happens); every change of Value, by a click or by code, raises ValueChanged. Where the
// desktop lets Tab reach buttons it takes the focus, and Space, Return and Enter flip it, as they press a button.
class DarkSwitch : public CanvasVBK
{
    Q_OBJECT

public:
    explicit DarkSwitch(QWidget* parent = nullptr);

    bool Value() const { return m_value; }
    // An equal value does nothing.
    void Value(bool value);

    bool IsMouseDown = false;
    bool IsMouseWithin = false;

signals:
    void ValueChanged();

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onMouseDown(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseEnter() override;
    void onMouseExit() override;
    bool onKeyDown(const QString& key) override;

private:
    bool m_value = false;
};
