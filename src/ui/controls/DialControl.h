#pragma once

#include "ui/controls/CanvasVBK.h"

#include <optional>

// A round dial for choosing an angle in degrees: 0 straight up, growing clockwise. A drag sets the direction from
// the centre to the pointer; a press alone does nothing. Where the desktop lets Tab reach buttons it takes the focus,
// and the arrows turn it by a degree (right and up clockwise). Every new angle raises Change; while the dial is
// disabled every new angle, from a drag, a key or code, is dropped.
class DialControl : public CanvasVBK
{
    Q_OBJECT

public:
    struct DCPoint
    {
        int X = 0;
        int Y = 0;
    };

    explicit DialControl(QWidget* parent = nullptr);

    double Angle() const { return mAngle; }
    void Angle(double angle);

    // The window drawn as active and the dial enabled.
    bool ActiveQIRT() const;

    // The direction from centre to (x, y), in degrees clockwise from up in [0, 360); none at the centre itself.
    static std::optional<double> AngleFromPoint(DCPoint centre, int x, int y);
    // The dimple's circle: floor(face height x 0.23076923).
    static int DimpleRadius(int faceHeight);

signals:
    void Change();

protected:
    virtual DCPoint ZeroPoint() const;
    QWidget* TrueWindow() const { return window(); }

    void changeEvent(QEvent* event) override;
    void onOpen() override;
    void onPaint(Graphics& g) override;
    bool onKeyDown(const QString& key) override;
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;

private:
    double mAngle = 0;
    double mSlope = 0;
};
