#pragma once

#include "ui/controls/ButtonCanvasVBK.h"

// A piece of the grey gradient band along the bottom of the settings area ("Start Processing" is one).
class ToolbandVBK : public ButtonCanvasVBK
{
    Q_OBJECT

public:
    using ButtonCanvasVBK::ButtonCanvasVBK;

protected:
    void onButtonPaint(Graphics& g) override;
};
