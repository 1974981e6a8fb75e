/*
 * Presents a picture's 32-bit pixels row by row as packed RGB or RGBA, as luma, or untouched. The
 * channel count fixed at construction decides the layout that ConvertRow writes, and callers size
 * their buffers from it.
 */
#include "platform/codecs/WritableImage.h"

#include "platform/Picture.h"

#include <QImage>

namespace Codecs {

WritableImage::WritableImage(const Picture& picture, Alpha alpha)
    : m_picture(picture)
    , m_width(picture.Width())
    , m_height(picture.Height())
    , m_channels(alpha == Alpha::KeepMask && picture.HasMask() ? 4 : 3)
{
}

void WritableImage::ConvertRow(int y, uint8_t* out) const
{
    const auto* px = reinterpret_cast<const QRgb*>(m_picture.Image().constScanLine(y));
    if (m_channels == 3) {
        for (int x = 0; x < m_width; ++x, out += 3) {
            const QRgb c = px[x];
            out[0] = uint8_t(c >> 16);
            out[1] = uint8_t(c >> 8);
            out[2] = uint8_t(c);
        }
        return;
    }
    // Reached only with four channels, which the constructor grants only to a picture that has a
    // mask.
    const uchar* mask = m_picture.Mask().constScanLine(y);
    for (int x = 0; x < m_width; ++x, out += 4) {
        const QRgb c = px[x];
        out[0] = uint8_t(c >> 16);
        out[1] = uint8_t(c >> 8);
        out[2] = uint8_t(c);
        // The mask counts transparency: 0 becomes alpha 255, opaque, and 255 becomes alpha 0.
        out[3] = uint8_t(255 - mask[x]);
    }
}

void WritableImage::LumaRow(int y, uint8_t* out) const
{
    const auto* px = reinterpret_cast<const QRgb*>(m_picture.Image().constScanLine(y));
    for (int x = 0; x < m_width; ++x) {
        // The weights add up to 65536, so white gives exactly 255 and the sum stays within 32
        // bits.
        const QRgb c = px[x];
        // 0.299 R + 0.587 G + 0.114 B in 16-bit fixed point, rounded.
        out[x] = uint8_t((19595u * qRed(c) + 38470u * qGreen(c) + 7471u * qBlue(c) + 32768u) >> 16);
    }
}

const uint8_t* WritableImage::NativeRow(int y) const
{
    return m_picture.Image().constScanLine(y);
}

} // namespace Codecs
