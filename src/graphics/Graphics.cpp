#include "graphics/Graphics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

Graphics::Graphics(QImage& target)
    : m_image(&target)
    , m_width(target.width())
    , m_height(target.height())
{
}

Graphics::Graphics(QPainter& painter, int width, int height)
    : m_painter(&painter)
    , m_width(width)
    , m_height(height)
{
}

template <typename Fn> void Graphics::paint(Fn&& fn)
{
    if (m_painter) {
        m_painter->save();
        fn(*m_painter);
        m_painter->restore();
        return;
    }
    QPainter painter(m_image);
    fn(painter);
}

QFont Graphics::SmallSystemFont()
{
    // The small system font is to the regular one as 11 is to 13 points.
    QFont font = QGuiApplication::font();
    const int regular = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96 / 72));
    font.setPixelSize(std::max(1, int(std::lround(regular * 11.0 / 13.0))));
    return font;
}

QFont Graphics::Font() const
{
    QFont font = QGuiApplication::font();
    if (state.TextFont == QLatin1String("SmallSystem")) {
        font = SmallSystemFont();
    } else if (!state.TextFont.isEmpty() && state.TextFont != QLatin1String("System")) {
        font.setFamily(state.TextFont);
    }
    if (state.TextSize > 0)
        font.setPixelSize(std::max(1, int(std::lround(state.TextSize))));
    font.setBold(state.Bold);
    font.setItalic(state.Italic);
    font.setUnderline(state.Underline);
    return font;
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    paint([&](QPainter& p) {
        // Straight lines as filled pixel runs, so that they stay one logical pixel wide at every scale.
        if (x1 == x2 || y1 == y2) {
            p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                state.ForeColor.ToQColor());
            return;
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(state.ForeColor.ToQColor(), 0));
        p.drawLine(x1, y1, x2, y2);
    });
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    paint([&](QPainter& p) { p.fillRect(x, y, width, height, state.ForeColor.ToQColor()); });
}

void Graphics::FillOval(int x, int y, int width, int height)
{
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, state.AntiAlias);
        p.setPen(Qt::NoPen);
        p.setBrush(state.ForeColor.ToQColor());
        p.drawEllipse(QRect(x, y, width, height));
    });
}

void Graphics::FillRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight)
{
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, state.AntiAlias);
        p.setPen(Qt::NoPen);
        p.setBrush(state.ForeColor.ToQColor());
        p.drawRoundedRect(QRect(x, y, width, height), cornerWidth / 2.0, cornerHeight / 2.0);
    });
}

void Graphics::DrawRoundRect(int x, int y, int width, int height, int cornerWidth, int cornerHeight)
{
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, state.AntiAlias);
        p.setPen(QPen(state.ForeColor.ToQColor(), 1));
        p.setBrush(Qt::NoBrush);
        // The one-point outline lies inside the rectangle, as the framework draws it.
        p.drawRoundedRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1), cornerWidth / 2.0, cornerHeight / 2.0);
    });
}

void Graphics::FillPolygon(const QPolygon& points)
{
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, state.AntiAlias);
        p.setPen(Qt::NoPen);
        p.setBrush(state.ForeColor.ToQColor());
        p.drawPolygon(points);
    });
}

void Graphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    paint([&](QPainter& p) {
        const QFont font = Font();
        const QFontMetricsF metrics(font);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(state.ForeColor.ToQColor());
        if (wrapWidth <= 0) {
            p.drawText(QPointF(x, y), text);
        } else if (condense) {
            p.drawText(QPointF(x, y), metrics.elidedText(text, Qt::ElideRight, wrapWidth));
        } else {
            const QRectF box(x, y - metrics.ascent(), wrapWidth, 1e6);
            p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        }
    });
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int width, int height)
{
    DrawImage(picture.ToScreenImage(), x, y, width, height);
}

namespace {

// Whether the painter maps points to device pixels without turning or mirroring them; one its caller turned or
// mirrored has no pixel grid to keep to, and draws as it stands.
bool onPixelGrid(const QPainter& p)
{
    const QTransform& device = p.deviceTransform();
    return device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
}

// The image into `size` device pixels from the device pixel `corner`. At a fractional device pixel ratio a point may
// begin inside a device pixel, and an image drawn from there is resampled half a pixel off, however many pixels it
// has.
void drawFromDevicePixel(QPainter& p, const QImage& image, QPoint corner, QSize size)
{
    p.setWorldTransform(
        QTransform::fromTranslate(corner.x(), corner.y()) * p.deviceTransform().inverted() * p.worldTransform());
    if (image.size() == size)
        p.drawImage(QPoint(0, 0), image);
    else
        p.drawImage(QRect(QPoint(0, 0), size), image);
}

} // namespace

void Graphics::DrawImage(const QImage& image, int x, int y, int width, int height)
{
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (!onPixelGrid(p)) {
            p.drawImage(QRect(x, y, width, height), image);
            return;
        }
        // Both corners to their nearest device pixels, so that pictures side by side (a slider's track drawn piece
        // by piece) meet without a gap or a seam.
        const QPoint from = p.deviceTransform().map(QPointF(x, y)).toPoint();
        const QPoint to = p.deviceTransform().map(QPointF(x + width, y + height)).toPoint();
        drawFromDevicePixel(p, image, from, QSize(to.x() - from.x(), to.y() - from.y()));
    });
}

void Graphics::DrawImageInDevicePixels(const QImage& image, int x, int y, QSize deviceSize)
{
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (!onPixelGrid(p)) {
            p.drawImage(QRectF(QPointF(x, y), QSizeF(deviceSize) / p.device()->devicePixelRatio()), image);
            return;
        }
        drawFromDevicePixel(p, image, p.deviceTransform().map(QPointF(x, y)).toPoint(), deviceSize);
    });
}

double Graphics::StringWidth(const QString& text) const
{
    return QFontMetricsF(Font()).horizontalAdvance(text);
}

int Graphics::TextHeight() const
{
    return int(std::ceil(QFontMetricsF(Font()).lineSpacing()));
}

int Graphics::StringHeight(const QString& text, int wrapWidth) const
{
    const QRectF box = QFontMetricsF(Font()).boundingRect(
        QRectF(0, 0, wrapWidth > 0 ? wrapWidth : 1e6, 1e6), Qt::TextWordWrap, text);
    return int(std::ceil(box.height()));
}

int Graphics::TextAscent() const
{
    return int(std::ceil(QFontMetricsF(Font()).ascent()));
}
