#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Small drawing helpers the artwork shares.
namespace ArtworkShapes {

QColor Hex(unsigned rgb, int alpha = 255);
// A rectangle filled top to bottom from one colour to another.
void VerticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, double radius = 0);
void Ring(QPainter& p, const QRectF& r, const QColor& colour, double width);
// A photo motif (a frame holding hills and a sun) inside r, used by the application icon and the preview art.
void Photo(QPainter& p, const QRectF& r, double tilt);
// A check mark across r.
void Check(QPainter& p, const QRectF& r, const QColor& colour, double width);
// An arrow pointing right inside r.
void PlayTriangle(QPainter& p, const QRectF& r, const QColor& colour);

} // namespace ArtworkShapes
