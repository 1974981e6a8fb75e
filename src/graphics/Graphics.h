#pragma once

#include "platform/Color.h"
#include "platform/Picture.h"

#include <QFont>
#include <QPolygon>
#include <QSize>
#include <QString>

class QImage;
class QPainter;

// The framework's drawing context: a target (a picture's colour, or a painter in a paint event) plus the drawing
// state that stays between calls. Text sizes are in pixels (the framework's points at 72 dpi); a size of 0 or an
// empty font name means the system's ("System"); "SmallSystem" is the system's small font. A fore colour with a
// transparency byte (&hAARRGGBB, 0 opaque) draws translucently.
class Graphics
{
public:
    struct State
    {
        Color ForeColor;
        QString TextFont;
        float TextSize = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool AntiAlias = false;
    };

    explicit Graphics(QImage& target);
    Graphics(QPainter& painter, int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    State state;

    // A one-pixel line, both end points included, in the fore colour.
    void DrawLine(int x1, int y1, int x2, int y2);
    void FillRect(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    // Rounded rectangles; the corner size is the diameter of the rounding.
    void FillRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight);
    void DrawRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight);
    // A filled polygon through the given points.
    void FillPolygon(const QPolygon& points);
    // Text with its baseline at y; wrapped at wrapWidth when it is above 0, or cut short with an ellipsis when
    // condense is set and the text is wider than wrapWidth.
    void DrawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false);
    // The picture, blended by its mask, into the rectangle (x, y, width, height).
    void DrawPicture(const Picture& picture, int x, int y, int width, int height);
    // An image as it is (a picture's ToScreenImage) into the rectangle (x, y, width, height). On a screen its corner
    // lies on the nearest device pixel, so that pictures stay sharp where a point is not a whole number of pixels.
    void DrawImage(const QImage& image, int x, int y, int width, int height);
    // The same with the size in the device's own pixels: an image of that size is copied pixel for pixel, at every
    // device pixel ratio.
    void DrawImageInDevicePixels(const QImage& image, int x, int y, QSize deviceSize);

    double StringWidth(const QString& text) const;
    int TextHeight() const;
    int StringHeight(const QString& text, int wrapWidth) const;
    int TextAscent() const;

    QFont Font() const;
    // The font named "SmallSystem": the application's font at 11/13 of its size.
    static QFont SmallSystemFont();

private:
    template <typename Fn> void paint(Fn&& fn);

    QImage* m_image = nullptr;
    QPainter* m_painter = nullptr;
    int m_width = 0;
    int m_height = 0;
};
