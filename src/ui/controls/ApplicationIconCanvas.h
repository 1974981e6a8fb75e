#pragma once

#include "ui/controls/CanvasVBK.h"

// The 64 x 64 application icon of the dialogs: the program's own picture, or else the desktop's icon of the
// application. The owner's Paint runs after the icon is drawn; the owner gets no Open.
class ApplicationIconCanvas : public CanvasVBK
{
    Q_OBJECT

public:
    explicit ApplicationIconCanvas(QWidget* parent = nullptr);

protected:
    void onOpen() override;
    void onPaint(Graphics& g) override;

private:
    PictureVBKRef iconPair();

    PictureVBKRef m_desktopIcon; // the fallback, asked of the desktop once
};
