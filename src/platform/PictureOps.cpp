/*
 * Copies, trims, scales, mirrors, recolours and flattens pictures. Copying, trimming and
 * flattening get their pixels from NewImage, which checks the budget and puts big images in a
 * LargeBuffer; the row loops run as parallelRows bands that write through a WritableRows set up
 * beforehand. The colour changes fill a ColourSteps and pass it to applySteps. CopyInto,
 * MirrorImage, ApplyLevels, AutoLevelMBS and the two mirror functions write into what they are
 * given, while the functions that return a PictureRef leave their source alone.
 */
#include "platform/PictureOps.h"

#include "platform/ColourSteps.h"
#include "platform/Exceptions.h"
#include "platform/LargeBuffer.h"
#include "platform/ParallelRows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace PictureOps {
namespace {

using Levels = uchar[256];

// Rounds first, then clamps: 254.6 gives 255 and -3.2 gives 0.
uchar clampByte(double v)
{
    return uchar(std::clamp(std::lround(v), 0L, 255L));
}

PictureRef wrap(QImage image)
{
    return Picture::FromImage(std::move(image));
}

// Only the colour goes through the steps and the result has no mask; a caller that wants the
// transparency kept has to set it on the result.
PictureRef applySteps(const Picture& picture, const ColourSteps& steps)
{
    return wrap(steps.Apply(picture.Image()));
}

// Qt calls this once the last QImage sharing the pixels is gone.
void releaseBuffer(void* buffer)
{
    delete static_cast<LargeBuffer*>(buffer);
}

QImage largeBufferImage(int width, int height, qsizetype bytesPerLine, QImage::Format format)
{
    // Without a buffer the image returned is null, which NewImage turns into an exception.
    std::unique_ptr<LargeBuffer> buffer = LargeBuffer::Take(size_t(bytesPerLine) * size_t(height));
    if (!buffer)
        return {};
    uchar* data = buffer->Data();
    // The image later hands buffer.get() to releaseBuffer. Until it is known to be valid the
    // unique_ptr still owns the buffer, so a failed construction frees it on return.
    QImage image(data, width, height, bytesPerLine, format, releaseBuffer, buffer.get());
    if (!image.isNull())
        buffer.release(); // the image's now
    return image;
}

} // namespace

// The pixels aren't filled in here: the caller has to write each one.
QImage NewImage(int width, int height, QImage::Format format)
{
    Picture::CheckBudget(width, height);
    // Rows are padded to a multiple of 4 bytes, as QImage's own are: 5 grey pixels take (5 + 3) &
    // ~3 = 8 bytes, 5 colour pixels 20. Any format but Grayscale8 is counted as 4 bytes a pixel.
    const qsizetype bytesPerLine = (qsizetype(width) * (format == QImage::Format_Grayscale8 ? 1 : 4) + 3) & ~3;
    QImage image = size_t(bytesPerLine * height) >= LargeBuffer::kThreshold
        ? largeBufferImage(width, height, bytesPerLine, format)
        : QImage(width, height, format);
    if (image.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate %1 x %2 pixels").arg(width).arg(height));
    return image;
}

// Has to round rows the way NewImage does, or the estimate would drift from what an image really
// takes.
qint64 NewImageFootprint(qint64 width, qint64 height, bool grey)
{
    return LargeBuffer::Footprint(((width * (grey ? 1 : 4) + 3) & ~qint64(3)) * height);
}

qint64 Footprint(const QImage& image)
{
    // A large buffer starts on a huge page of its own; any other pixels were allocated as they are.
    const bool large = (reinterpret_cast<quintptr>(image.constBits()) & (LargeBuffer::kThreshold - 1)) == 0
        && size_t(image.sizeInBytes()) >= LargeBuffer::kThreshold;
    return large ? LargeBuffer::Footprint(image.sizeInBytes()) : qint64(image.sizeInBytes());
}

// A missing mask adds nothing: a null QImage has a size of 0 bytes, which falls short of the
// threshold.
qint64 Footprint(const Picture& picture)
{
    return Footprint(picture.Image()) + Footprint(picture.Mask());
}

// Both images need the same pixel size, as the source's depth is used for either. Parts of the
// source that fall beyond the target are left out.
void CopyInto(QImage& target, const QImage& source, int x, int y)
{
    const QRect area = QRect(x, y, source.width(), source.height()).intersected(target.rect());
    if (area.isEmpty())
        return;
    const int bytesPerPixel = source.depth() / 8;
    const size_t rowBytes = size_t(area.width()) * size_t(bytesPerPixel);
    // QImage's own scanLine may detach shared pixels, which mustn't happen from several threads at
    // once; the bands write through rows set up once here.
    const WritableRows targetRows(target);
    parallelRows(
        area.height(),
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                // `ty` is a target row and ty - y the source row that belongs there. With x = -10
                // the copy starts at target column 0 and source column 10, which is how
                // TrimWithMaskMBS skips the left part.
                const int ty = area.top() + r;
                std::memcpy(targetRows[ty] + size_t(area.left()) * size_t(bytesPerPixel),
                    source.constScanLine(ty - y) + size_t(area.left() - x) * size_t(bytesPerPixel), rowBytes);
            }
        },
        area.width());
}

void MirrorImage(QImage& image, bool horizontal)
{
    const int width = image.width(), height = image.height();
    const int bytesPerPixel = image.depth() / 8;
    const WritableRows imageRows(image);
    if (horizontal) {
        parallelRows(
            height,
            [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y) {
                    if (bytesPerPixel == 1)
                        std::reverse(imageRows[y], imageRows[y] + width);
                    else {
                        // Whole pixels are reversed; reversing single bytes would mix up the
                        // channels.
                        auto* row = reinterpret_cast<quint32*>(imageRows[y]);
                        std::reverse(row, row + width);
                    }
                }
            },
            width);
        return;
    }
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    // Each step swaps two rows, so half the height is enough: of 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays. No two bands touch the same row.
    parallelRows(
        height / 2,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                std::swap_ranges(imageRows[y], imageRows[y] + rowBytes, imageRows[height - 1 - y]);
        },
        width);
}

void ApplyLevels(QImage& image, const uchar (&levels)[256])
{
    // Counted from the width, so the padding at a row's end is left out.
    const size_t rowBytes = size_t(image.width()) * size_t(image.depth() / 8);
    const bool rgb = image.format() != QImage::Format_Grayscale8;
    const WritableRows imageRows(image);
    parallelRows(
        image.height(),
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                uchar* row = imageRows[y];
                for (size_t i = 0; i < rowBytes; ++i)
                    if (!rgb || (i & 3) != 3) // the alpha byte of RGB32 stays 255
                        row[i] = levels[row[i]];
            }
        },
        qint64(rowBytes));
}

// Copies the pixels right away into memory from NewImage, where a QImage assignment would share
// them.
QImage CopyImage(const QImage& source)
{
    QImage copy = NewImage(source.width(), source.height(), source.format());
    CopyInto(copy, source, 0, 0);
    return copy;
}

PictureRef CopyPictureWithoutMaskMBS(const Picture& picture)
{
    return wrap(CopyImage(picture.Image()));
}

// Nil tells the caller that there is no mask; CopyMaskOrOpaque gives a black picture in that case.
PictureRef CopyMaskMBS(const Picture& picture)
{
    if (!picture.HasMask())
        return nullptr;
    return CopyMaskOrOpaque(picture);
}

PictureRef CopyMaskOrOpaque(const Picture& picture)
{
    if (!picture.HasMask()) {
        // Black stands for mask value 0, opaque everywhere.
        QImage black = NewImage(picture.Width(), picture.Height(), QImage::Format_RGB32);
        black.fill(0xFF000000u);
        return wrap(std::move(black));
    }
    const QImage& mask = picture.Mask();
    QImage grey = NewImage(mask.width(), mask.height(), QImage::Format_RGB32);
    const WritableRows greyRows(grey);
    parallelRows(
        mask.height(),
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uchar* m = mask.constScanLine(y);
                auto* d = reinterpret_cast<quint32*>(greyRows[y]);
                // The multiplication puts the grey value in all three channels: 0x80 becomes
                // 0x808080.
                for (int x = 0; x < mask.width(); ++x)
                    d[x] = 0xFF000000u | (quint32(m[x]) * 0x010101u);
            }
        },
        mask.width());
    return wrap(std::move(grey));
}

PictureRef CloneMBS(const Picture& picture)
{
    return picture.Clone();
}

PictureRef ScaleImageAndMaskMBS(const Picture& picture, int width, int height, bool antiAlias)
{
    const Resample filter = antiAlias ? Resample::Bilinear : Resample::Nearest;
    // Colour and mask get the same size and filter: SetMask refuses a mask of another size, and
    // another filter would shift its edges against the colour's.
    PictureRef result = wrap(ResizeImage(picture.Image(), width, height, filter));
    if (picture.HasMask())
        result->SetMask(ResizeImage(picture.Mask(), width, height, filter));
    return result;
}

PictureRef TrimWithMaskMBS(const Picture& picture, int left, int top, int width, int height)
{
    // Clipped to the picture: left -5 and width 20 leave 15 columns, starting at 0. The result can
    // thus be smaller than asked for, and is nil when nothing overlaps.
    const QRect area = QRect(left, top, width, height).intersected(picture.Image().rect());
    if (area.isEmpty())
        return nullptr;
    QImage colour = NewImage(area.width(), area.height(), QImage::Format_RGB32);
    CopyInto(colour, picture.Image(), -area.left(), -area.top());
    PictureRef result = wrap(std::move(colour));
    if (picture.HasMask()) {
        QImage mask = NewImage(area.width(), area.height(), QImage::Format_Grayscale8);
        CopyInto(mask, picture.Mask(), -area.left(), -area.top());
        result->SetMask(std::move(mask));
    }
    return result;
}

PictureRef ColorizeMBS(const Picture& picture, double hue, double saturation, double lightness)
{
    ColourSteps steps;
    steps.Colorize(hue, saturation, lightness);
    return applySteps(picture, steps);
}

PictureRef ChangeSaturationMBS(const Picture& picture, int amount)
{
    ColourSteps steps;
    steps.Saturation(amount);
    return applySteps(picture, steps);
}

PictureRef ChangeBrightnessLinearMBS(const Picture& picture, double amount)
{
    return ChangeBrightnessAbsoluteMBS(picture, amount, amount, amount);
}

PictureRef ChangeBrightnessAbsoluteMBS(const Picture& picture, double red, double green, double blue)
{
    ColourSteps steps;
    steps.Offset(red, green, blue);
    return applySteps(picture, steps);
}

PictureRef ChangeContrastMBS(const Picture& picture, double contrast)
{
    ColourSteps steps;
    steps.Contrast(contrast);
    return applySteps(picture, steps);
}

PictureRef SepiaMBS(const Picture& picture, int red, int green, int blue)
{
    ColourSteps steps;
    steps.Sepia(red, green, blue);
    return applySteps(picture, steps);
}

PictureRef InvertMBS(const Picture& picture)
{
    ColourSteps steps;
    steps.Invert();
    return applySteps(picture, steps);
}

// Stretches each channel on its own to the full range, in place; the mask isn't touched. An empty
// picture gives false.
bool AutoLevelMBS(Picture& picture)
{
    QImage& image = picture.Image();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return false;
    // Three tables in a row: red from 0, green from 256, blue from 512. The entries are atomic
    // because bands add to them at the same time.
    std::array<std::atomic<qint64>, 3 * 256> histogram {};
    parallelRows(
        image.height(),
        [&](int y0, int y1) {
            // Counting locally first means a band adds to the shared entries at most 768 times,
            // not three times per pixel.
            std::array<qint64, 3 * 256> local {};
            for (int y = y0; y < y1; ++y) {
                const auto* s = reinterpret_cast<const quint32*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    ++local[size_t(qRed(s[x]))];
                    ++local[size_t(256 + qGreen(s[x]))];
                    ++local[size_t(512 + qBlue(s[x]))];
                }
            }
            for (size_t i = 0; i < local.size(); ++i)
                if (local[i])
                    histogram[i] += local[i];
        },
        image.width());

    // Up to 0.1 % of the pixels at each end may clip, so a few stray pixels don't hold the range.
    const qint64 clip = qint64(image.width()) * image.height() / 1000;
    Levels levels[3];
    for (int c = 0; c < 3; ++c) {
        int low = 0, high = 255;
        // Moves inwards while the pixels passed stay within `clip`. With 10,000 pixels clip is 10:
        // 4 pixels each at levels 0 and 1 are passed, 50 at level 2 are too many, so low is 2.
        // Below 1,000 pixels clip is 0 and only empty levels are passed.
        for (qint64 seen = 0; low < 255 && (seen += histogram[size_t(c * 256 + low)]) <= clip;)
            ++low;
        for (qint64 seen = 0; high > 0 && (seen += histogram[size_t(c * 256 + high)]) <= clip;)
            --high;
        // With low 50 and high 200, level 125 becomes 75 x 255 / 150 = 127.5, rounded to 128. A
        // channel with a single level has high equal to low and is kept, which also avoids
        // dividing by zero.
        for (int i = 0; i < 256; ++i)
            levels[c][i] = high > low ? clampByte((i - low) * 255.0 / (high - low)) : uchar(i);
    }
    const WritableRows imageRows(image);
    parallelRows(
        image.height(),
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                auto* row = reinterpret_cast<quint32*>(imageRows[y]);
                for (int x = 0; x < image.width(); ++x)
                    row[x] = 0xFF000000u | (quint32(levels[0][qRed(row[x])]) << 16)
                        | (quint32(levels[1][qGreen(row[x])]) << 8) | levels[2][qBlue(row[x])];
            }
        },
        image.width());
    return true;
}

void HMirrorPictureMBS(Picture& picture)
{
    // Works on the colour alone; the mask stays as it is.
    MirrorImage(picture.Image(), true);
}

void VMirrorPictureMBS(Picture& picture)
{
    MirrorImage(picture.Image(), false);
}

PictureRef FlattenOnto(const Picture& picture, Color background)
{
    const QImage& colour = picture.Image();
    if (!picture.HasMask()) // nothing to compose: the new picture shares the colour until either side changes it
        return wrap(colour);
    QImage flat = NewImage(colour.width(), colour.height(), QImage::Format_RGB32);
    {
        const int bg[3] = { background.Red(), background.Green(), background.Blue() };
        const quint32 backgroundPixel = qRgb(bg[0], bg[1], bg[2]);
        const QImage& mask = picture.Mask();
        const WritableRows flatRows(flat);
        parallelRows(
            colour.height(),
            [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y) {
                    const auto* s = reinterpret_cast<const quint32*>(colour.constScanLine(y));
                    const uchar* m = mask.constScanLine(y);
                    auto* d = reinterpret_cast<quint32*>(flatRows[y]);
                    for (int x = 0; x < colour.width(); ++x) {
                        // `t` is the transparency from the mask and `o` the opacity; they add up
                        // to 255, so the blend below can't leave the byte range.
                        const int t = m[x], o = 255 - t;
                        if (t == 0 || t == 255) { // most of a mask is fully opaque or fully transparent
                            d[x] = t ? backgroundPixel : s[x] | 0xFF000000u;
                            continue;
                        }
                        // Adding 127 rounds to the nearest level: colour 200 over background 100
                        // at t = 64 gives (38200 + 6400 + 127) / 255 = 175.
                        auto mix = [&](int c, int b) { return quint32((c * o + b * t + 127) / 255); };
                        d[x] = 0xFF000000u | (mix(qRed(s[x]), bg[0]) << 16) | (mix(qGreen(s[x]), bg[1]) << 8)
                            | mix(qBlue(s[x]), bg[2]);
                    }
                }
            },
            colour.width());
    }
    return wrap(std::move(flat));
}

} // namespace PictureOps
