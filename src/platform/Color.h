#pragma once

#include <QColor>
#include <QMetaType>
#include <QtGlobal>

// The framework's Color: packed 0xAARRGGBB where the alpha byte is 0 for opaque (it is set only where a drawing
// uses translucency). A distinct type so that a colour stays a colour inside a Variant.
struct Color
{
    quint32 value = 0;

    constexpr Color() = default;
    constexpr explicit Color(quint32 packed)
        : value(packed)
    {
    }
    static constexpr Color RGB(int r, int g, int b, int alpha = 0)
    {
        return Color(
            (quint32(alpha & 255) << 24) | (quint32(r & 255) << 16) | (quint32(g & 255) << 8) | quint32(b & 255));
    }

    constexpr int Red() const { return int((value >> 16) & 255); }
    constexpr int Green() const { return int((value >> 8) & 255); }
    constexpr int Blue() const { return int(value & 255); }
    // 0 opaque ... 255 fully transparent, the framework's sense.
    constexpr int Alpha() const { return int((value >> 24) & 255); }

    QColor ToQColor() const { return QColor(Red(), Green(), Blue(), 255 - Alpha()); }
    static Color FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue(), 255 - c.alpha()); }

    constexpr bool operator==(const Color&) const = default;
};

Q_DECLARE_METATYPE(Color)
