#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Reduces a picture to a palette of 256 colours and maps the picture onto it with Floyd–Steinberg error diffusion.
//
// The palette always starts with black, white, pure red, pure green and pure blue. A picture of at most 251 other
// colours gets each of them as an exact entry, so that every pixel keeps its colour. Other pictures get their most
// frequent exact colours as entries, and the rest of the table from splitting the colour histogram where that
// lowers the error most. Unused entries repeat black.
//
// With UseMask set, pixels whose mask is at least half transparent take no part: the last entry is kept for them
// (TransparentIndex) and every such pixel maps to it.
class PaletteCalculatorMBS
{
public:
    static constexpr int kColorCount = 256;
    static constexpr int kFixedColors = 5;

    bool UseMask = false;

    // Computes the palette; returns its number of entries: 256, or 0 for a nil or empty picture.
    int CreatePicturePalette(const PictureRef& picture);
    // An entry as 0xRRGGBB; 0 outside the palette.
    quint32 Col(int index) const;
    // The entry reserved for transparent pixels, or -1 when the picture has none (or UseMask is off).
    int TransparentIndex() const { return m_transparentIndex; }
    // One palette index per pixel, rows from the top. Empty when there is no palette or the picture is nil.
    QByteArray TransformBetterDithering(const PictureRef& picture) const;

private:
    std::vector<quint32> m_palette;
    int m_transparentIndex = -1;
};
