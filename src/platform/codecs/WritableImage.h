#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

class Picture;

namespace Codecs {

// A picture in the layout that the writers accept: 8-bit interleaved R, G, B, plus A (255 - mask) when the picture
// has a mask and the format keeps transparency. Rows are converted on request, so a writer that streams rows never
// holds a second copy of the picture. The picture must outlive this view.
class WritableImage
{
public:
    enum class Alpha { Drop, KeepMask };
    WritableImage(const Picture& picture, Alpha alpha);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Channels() const { return m_channels; } // 3 (RGB) or 4 (RGBA)
    bool HasAlpha() const { return m_channels == 4; }
    std::size_t RowBytes() const { return std::size_t(m_width) * std::size_t(m_channels); }

    // Fills RowBytes() bytes with row y.
    void ConvertRow(int y, uint8_t* out) const;
    // Fills Width() bytes with the luma (Rec. 601) of row y, ignoring any mask.
    void LumaRow(int y, uint8_t* out) const;
    // The row as the picture stores it: 32-bit 0xffRRGGBB words in machine order (the byte order of the
    // JCS_EXT_BGRX/XRGB layouts), for writers that take that layout as it is.
    const uint8_t* NativeRow(int y) const;

private:
    const Picture& m_picture;
    int m_width;
    int m_height;
    int m_channels;
};

} // namespace Codecs
