#pragma once

#include "ui/controls/ButtonCanvasVBK.h"

// The flat grey-blue button of the bar under the image list: its colours follow the window's activation only.
class ModernSidebarButtonVBK : public ButtonCanvasVBK
{
    Q_OBJECT

public:
    using ButtonCanvasVBK::ButtonCanvasVBK;

protected:
    void onButtonPaint(Graphics& g) override;
};
