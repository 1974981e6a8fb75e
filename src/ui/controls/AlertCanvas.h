#pragma once

#include "ui/controls/CanvasVBK.h"

// The 16 x 16 alert icon. It raises neither Paint nor Open to its owner.
class AlertCanvas : public CanvasVBK
{
    Q_OBJECT

public:
    explicit AlertCanvas(QWidget* parent = nullptr);

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;
};
