#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Test images written with the codec libraries themselves, so that a test states exactly which markers, chunks,
// tags and blocks its file holds. Every writer throws std::runtime_error when the library refuses.
namespace ImageFixtures {

// Four quadrants (red, green, blue, white from the top left, clockwise) so that orientation shows. With alpha
// the right half is half transparent.
QImage Pattern(int width, int height, bool alpha = false);
// Smooth gradients in every channel under a little noise, like a photo: as a JPEG every block of every component has
// AC coefficients to decode.
QImage NoisyGradient(int width, int height);

struct JpegOptions
{
    int quality = 92;
    bool progressive = false;
    bool arithmetic = false; // arithmetic coding instead of Huffman
    bool grayscale = false;
    bool cmyk = false; // Adobe (inverted) CMYK
    bool jfif = true;
    int xDensity = 72;
    int yDensity = 72;
    int unit = 1;
    QByteArray exif; // APP1 payloads, written as given
    QByteArray xmp;
    QByteArray icc; // written with jpeg_write_icc_profile (split into 65519-byte chunks)
};
void WriteJpeg(const QString& path, const QImage& image, const JpegOptions& options = {});

struct PngOptions
{
    int colorType = 6; // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 6 RGBA
    int bitDepth = 8;
    bool interlace = false;
    bool transparentIndex0 = false; // palette images: a tRNS chunk making entry 0 transparent
    QByteArray iccName;
    QByteArray icc;
};
void WritePng(const QString& path, const QImage& image, const PngOptions& options = {});

struct TiffOptions
{
    std::vector<std::pair<uint32_t, QByteArray>> texts; // ASCII tags
    int orientation = 0; // 0 leaves the tag out
    int resolutionUnit = 0; // 0 leaves the tag out
    float xResolution = 0.0f; // 0 leaves the tag out
    float yResolution = 0.0f;
    float xPosition = 0.0f;
    float yPosition = 0.0f;
    bool alpha = false; // RGBA, unassociated alpha
    bool grayscale = false;
    bool cmyk = false; // separated, plain CMYK (0 is no ink), K left at no ink
    QByteArray icc;
    QByteArray xmp;
    int pages = 1; // further pages are filled black
};
void WriteTiff(const QString& path, const QImage& image, const TiffOptions& options = {});

struct GifFrame
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlace = false; // rows are stored in interlaced order
    std::vector<uint32_t> localPalette; // 0xRRGGBB; empty for none
    QByteArray pixels; // top-down indexes
    bool control = false; // a graphic-control extension before the frame
    int transparent = -1;
    int delay = 0;
};
struct GifSpec
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> globalPalette; // empty for none
    int background = 0;
    bool loop = false; // a NETSCAPE2.0 application extension first
    QByteArray comment; // a comment extension after the first frame; empty for none
    std::vector<GifFrame> frames;
};
void WriteGif(const QString& path, const GifSpec& spec);
// A looping animation of `frames` frames of 256 colours, every frame's pixels its own, the first one's index 3
// transparent.
GifSpec Animation(int width, int height, int frames);

// A GIF89a made by hand: one frame of the declared size on a screen of that size, a global table of the given
// number of entries (grey ramp), and LZW data of 8-bit literal codes for the given pixels, which may be fewer than
// the frame declares (a frame cut short) or out of the table's range.
QByteArray HandmadeGif(int frameWidth, int frameHeight, const QByteArray& pixels, int tableEntries = 2);

// A small camera raw file: a DNG of 16-bit RGGB photosites, the left half bright and the right half dark. With
// storedRows, only that many rows of data are written (a file that declares more than it holds).
void WriteDng(const QString& path, int width, int height, int storedRows = -1);

// The level of a Grayscale8 mask at a pixel.
int MaskAt(const QImage& mask, int x, int y);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Keeps the first count bytes of the file.
void Truncate(const QString& path, qint64 count);
uint32_t Crc32(const QByteArray& bytes);
// The four bytes of a value, most significant first (PNG lengths, sizes and CRCs).
QByteArray Be32(quint32 value);

} // namespace ImageFixtures
