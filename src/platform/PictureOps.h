#pragma once

#include "platform/Color.h"
#include "platform/Picture.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

// The picture operations of the plug-in kit, on our Picture. Every operation leaves its source unchanged unless it
// says "in place", works on all cores, checks the pixel budget before it allocates (OutOfMemoryException) and
// returns a picture of exactly the size asked for. Colour operations act on the colour alone: their result has no
// mask, and the caller decides what becomes of the source's mask.
namespace PictureOps {

// --- Image level: RGB32 colour or Grayscale8 mask planes -------------------------------------------------------

// Row pointers of an image that several threads write at once. (QImage::scanLine on a non-const image counts a
// detach on every call, which threads must not do together.)
class WritableRows
{
public:
    explicit WritableRows(QImage& image)
        : m_bits(image.bits())
        , m_stride(image.bytesPerLine())
    {
    }
    uchar* operator[](int y) const { return m_bits + qsizetype(y) * m_stride; }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

// A new, uninitialised image; the budget is checked first.
QImage NewImage(int width, int height, QImage::Format format);
// The memory NewImage takes for an image of that size (32-bit, or Grayscale8 with `grey`).
qint64 NewImageFootprint(qint64 width, qint64 height, bool grey = false);
// The memory an image's pixels take: whole huge pages for the large buffers NewImage gives.
qint64 Footprint(const QImage& image);
// The same for a picture, its mask included.
qint64 Footprint(const Picture& picture);

enum class Resample {
    Nearest, // plain scale without anti-aliasing
    Bilinear, // plain scale with anti-aliasing (a triangle filter widened when shrinking)
    Lanczos3, // high quality: separable windowed sinc, three lobes
};
// The image resampled to exactly width x height (both at least 1).
QImage ResizeImage(const QImage& source, int width, int height, Resample filter);

// What ResizeImage makes of a 32-bit image, to the bit, made from the source's rows as they come, top to bottom, while
// holding only the rows its vertical pass still needs: for a reader that hands its picture over row by row. Not
// for Nearest.
class RowResizer
{
public:
    RowResizer(int sourceWidth, int sourceHeight, int width, int height, Resample filter);
    ~RowResizer();
    RowResizer(const RowResizer&) = delete;
    RowResizer& operator=(const RowResizer&) = delete;

    // The next row of the source, sourceWidth 32-bit pixels.
    void AddRow(const uchar* row);
    // The picture made, once every row of the source is added.
    QImage Take();
    // The memory one holds at its fullest: the picture it makes and the rows it keeps.
    static qint64 HeldBytes(int sourceWidth, int sourceHeight, int width, int height, Resample filter);

private:
    struct Plan;
    const int m_sourceWidth;
    const int m_sourceHeight;
    const int m_width;
    const int m_height;
    std::unique_ptr<Plan> m_plan;
    std::vector<uchar> m_window; // the source rows (or their horizontal pass) the vertical pass still needs
    std::vector<const uchar*> m_rows; // the vertical pass's rows of one target row
    std::vector<uchar> m_between; // down first: a row after the vertical pass
    QImage m_target;
    int m_rowsAdded = 0;
    int m_rowsMade = 0;
};
// A deep copy.
QImage CopyImage(const QImage& source);
// Copies `source` into `target` with its top left corner at (x, y), clipped; both of one format.
void CopyInto(QImage& target, const QImage& source, int x, int y);
// Mirrors in place, left to right or top to bottom.
void MirrorImage(QImage& image, bool horizontal);
// Each grey level (or each of R, G, B) through one table.
void ApplyLevels(QImage& image, const uchar (&levels)[256]);

// --- Masks and copies ------------------------------------------------------------------------------------------

// The colour without the mask.
PictureRef CopyPictureWithoutMaskMBS(const Picture& picture);
// The mask as a grey picture of its own; nil when the picture has none.
PictureRef CopyMaskMBS(const Picture& picture);
// The mask as a grey picture, all black (opaque) when the picture has none.
PictureRef CopyMaskOrOpaque(const Picture& picture);
PictureRef CloneMBS(const Picture& picture);

// --- Scaling and trimming --------------------------------------------------------------------------------------

// Colour and mask scaled to exactly width x height.
PictureRef ScaleImageAndMaskMBS(const Picture& picture, int width, int height, bool antiAlias);
// The rectangle (clipped to the picture) with its mask; nil when nothing of it lies inside the picture.
PictureRef TrimWithMaskMBS(const Picture& picture, int left, int top, int width, int height);

// --- Colour ----------------------------------------------------------------------------------------------------

// Each pixel takes the hue and saturation given (0..1) at its own luminance; lightness 0.5 keeps the luminance,
// 0 darkens to black, 1 lightens to white.
PictureRef ColorizeMBS(const Picture& picture, double hue, double saturation, double lightness);
// Moves each pixel away from (amount > 0) or towards (amount < 0) its grey level by amount / 255; -255 is grey.
PictureRef ChangeSaturationMBS(const Picture& picture, int amount);
// Adds amount to each channel (also to a grey mask picture), clipped to 0..255.
PictureRef ChangeBrightnessLinearMBS(const Picture& picture, double amount);
// Adds an offset to each channel, clipped to 0..255.
PictureRef ChangeBrightnessAbsoluteMBS(const Picture& picture, double red, double green, double blue);
// c' = (c - 128) x (1 + contrast) + 128: -1 gives flat grey, 0 no change, 1 twice the contrast.
PictureRef ChangeContrastMBS(const Picture& picture, double contrast);
// Each pixel becomes its grey level plus the three offsets, clipped.
PictureRef SepiaMBS(const Picture& picture, int red, int green, int blue);
PictureRef InvertMBS(const Picture& picture);
// Stretches each channel's range, from its own histogram, to 0..255 (a sliver of outliers at each end is let
// clip). In place; the mask is not touched. False when the picture is empty.
bool AutoLevelMBS(Picture& picture);

// In place, colour only.
void HMirrorPictureMBS(Picture& picture);
void VMirrorPictureMBS(Picture& picture);

// The picture composed over `background` by its mask; the result is opaque and has no mask.
PictureRef FlattenOnto(const Picture& picture, Color background);

} // namespace PictureOps
