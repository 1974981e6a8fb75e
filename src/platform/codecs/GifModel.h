#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <vector>

// The decoded GIF file as the program keeps it: the logical screen and every block in file order. The reader fills
// it from a file, the GIF output builds new ones and the writer encodes them. Blocks are shared by pointer, so a new
// model may hold the very blocks of a source model (an application extension carried over).

// One colour table; each entry is 0xRRGGBB.
class GifPaletteMBS
{
public:
    int Count() const { return int(m_entries.size()); }
    void SetCount(int count) { m_entries.assign(size_t(qMax(count, 0)), 0u); }
    // The entry's colour; 0 (black) for an index outside the table.
    quint32 Value(int index) const { return Contains(index) ? m_entries[size_t(index)] : 0u; }
    bool Contains(int index) const { return index >= 0 && index < Count(); }
    // Set one component (0-255) or the whole colour of an entry; an index outside the table is ignored.
    void SetRed(int index, int value) { setComponent(index, 16, value); }
    void SetGreen(int index, int value) { setComponent(index, 8, value); }
    void SetBlue(int index, int value) { setComponent(index, 0, value); }
    void SetValue(int index, quint32 rgb);
    void Append(quint32 rgb) { m_entries.push_back(rgb & 0xFFFFFFu); }

private:
    void setComponent(int index, int shift, int value);
    std::vector<quint32> m_entries;
};
using GifPaletteRef = std::shared_ptr<GifPaletteMBS>;

// One data sub-block of an extension (at most 255 bytes in a file).
struct GifDataMBS
{
    QByteArray DataMemory;
    int Length() const { return int(DataMemory.size()); }
};

// An extension block: its label and its data sub-blocks, in file order.
class GifExtensionMBS
{
public:
    static constexpr int kGraphicControl = 0xF9;
    static constexpr int kComment = 0xFE;
    static constexpr int kPlainText = 0x01;
    static constexpr int kApplication = 0xFF;

    int Marker = 0;
    std::vector<GifDataMBS> Data;

    // The first sub-block, or null when the extension has none.
    const GifDataMBS* FirstData() const { return Data.empty() ? nullptr : &Data.front(); }
    void Add(QByteArray bytes) { Data.push_back(GifDataMBS { std::move(bytes) }); }
    int Count() const { return int(Data.size()); }
};
using GifExtensionRef = std::shared_ptr<GifExtensionMBS>;

// An image block: the frame's rectangle on the logical screen, its flags, its colour table and its pixels.
class GifPictureMBS
{
public:
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Interlace = false; // how the file stores the rows; Data is always top-down
    bool Sorted = false;
    bool HasPalette = false; // a local colour table
    int PaletteDepth = 0; // bits per index of the local table
    GifPaletteRef Palette; // the local table
    QByteArray Data; // one palette index per pixel, rows from the top, Width x Height bytes

    // Filled by the reader: the table the frame falls back on without a local one, and the transparent index of
    // the graphic-control extension before the frame (-1 for none).
    GifPaletteRef GlobalPalette;
    int TransparentIndex = -1;

    // The table the frame's pixels use: the local one, else the global one (null when there is neither).
    const GifPaletteMBS* EffectivePalette() const;
    // The frame at its own size; an index outside the table draws black. Null for an empty frame, a frame without
    // any colour table or Data of the wrong length.
    PictureRef MakePicture() const;
    // The frame's transparency as a Grayscale8 mask (255 where the pixel is the transparent index); null when the
    // frame has none.
    QImage MakeMask() const;
};
using GifPictureRef = std::shared_ptr<GifPictureMBS>;

struct GifScreenMBS
{
    int Width = 0;
    int Height = 0;
    bool HasPalette = false; // the global colour table flag
    GifPaletteRef Palette;
    int PaletteDepth = 0; // bits per index of the global table (the table holds 2^PaletteDepth entries)
    int ColorResolution = 0; // bits per primary colour, 1-8
    bool Sorted = false;
    int BackgroundColor = 0; // index into the global table
    int Aspect = 0; // the pixel aspect ratio byte
};
using GifScreenRef = std::shared_ptr<GifScreenMBS>;

struct GifBlockMBS
{
    static constexpr int kExtensionIntro = 0x21; // "!"
    static constexpr int kImageIntro = 0x2C; // ","

    int Intro = 0;
    GifExtensionRef Extension; // with Intro 33
    GifPictureRef Picture; // with Intro 44
};
using GifBlockRef = std::shared_ptr<GifBlockMBS>;

// New blocks and extensions: an extension block, an image block, an extension with its label and sub-blocks.
GifBlockRef MakeGifBlock(GifExtensionRef extension);
GifBlockRef MakeGifBlock(GifPictureRef frame);
GifExtensionRef MakeGifExtension(int marker, std::initializer_list<QByteArray> data);

class GIFMBS
{
public:
    GifScreenRef Screen;

    int Count() const { return int(m_blocks.size()); }
    // The block at a 0-based index; null outside the list.
    GifBlockRef Block(int index) const;
    void Add(GifBlockRef block) { m_blocks.push_back(std::move(block)); }

    // The first image block's frame, or null when there is none.
    GifPictureRef FirstPicture() const;
    // The first frame drawn as a picture with its transparency as the mask; null when there is no frame or it
    // cannot be drawn.
    PictureRef MakeFirstPictureWithMask() const;

private:
    std::vector<GifBlockRef> m_blocks;
};
using GIFRef = std::shared_ptr<GIFMBS>;
