/*
 * Shape helpers that draw straight onto the caller's painter. They set their own pen and brush and
 * leave them set; only Photo saves and restores the painter.
 */
#include "ArtworkShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace ArtworkShapes {

// Takes red, green and blue from the low 24 bits: 0x3C6FC4 gives 60, 111 and 196. Higher bits are
// ignored, so opacity comes only from alpha.
QColor Hex(unsigned rgb, int alpha)
{
    return QColor(int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255), alpha);
}

// A radius of half the side makes a square into a circle.
void VerticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, double radius)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(r, radius, radius);
}

void Ring(QPainter& p, const QRectF& r, const QColor& colour, double width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width));
    // A pen is centred on its path, so the ellipse shrinks by half the width to keep the ring
    // within r.
    p.drawEllipse(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

void Photo(QPainter& p, const QRectF& r, double tilt)
{
    p.save();
    p.translate(r.center());
    // The turn is about the centre of r, so a tilted photo's corners reach a little past its
    // edges.
    p.rotate(tilt);
    const QRectF frame(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(Hex(0x4A4A4A), r.width() / 40));
    p.setBrush(Hex(0xFAFAF7));
    p.drawRoundedRect(frame, r.width() / 30, r.width() / 30);
    const QRectF picture = frame.adjusted(r.width() / 12, r.width() / 12, -r.width() / 12, -r.height() / 5);
    // This also turns the pen off, which leaves the sun and hills without outlines.
    VerticalGradient(p, picture, Hex(0x6FB7F0), Hex(0xCDE9FB));
    // Keeps the sun and hills within the picture area; the restore at the end lifts the clip.
    p.setClipRect(picture);
    p.setBrush(Hex(0xFFC83D));
    const double sun = picture.width() / 6;
    p.drawEllipse(QPointF(picture.right() - sun * 1.6, picture.top() + sun * 1.5), sun, sun);
    QPolygonF hills;
    hills << picture.bottomLeft() << QPointF(picture.left(), picture.bottom() - picture.height() * 0.35)
          << QPointF(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.35)
          << QPointF(picture.left() + picture.width() * 0.6, picture.bottom() - picture.height() * 0.3)
          << QPointF(picture.left() + picture.width() * 0.75, picture.bottom() - picture.height() * 0.45)
          << QPointF(picture.right(), picture.bottom() - picture.height() * 0.2) << picture.bottomRight();
    p.setBrush(Hex(0x3F9A4B));
    p.drawPolygon(hills);
    p.restore();
}

void Check(QPainter& p, const QRectF& r, const QColor& colour, double width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // For r at (4.5, 5) sized 7 by 5.5, the stroke goes from (4.5, 8.025) down to (7.16, 10.5) and
    // up to (11.5, 5).
    const QPolygonF mark({ QPointF(r.left(), r.top() + r.height() * 0.55),
        QPointF(r.left() + r.width() * 0.38, r.bottom()), QPointF(r.right(), r.top()) });
    p.drawPolyline(mark);
}

void PlayTriangle(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({ r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft() }));
}

} // namespace ArtworkShapes
