#pragma once

#include <QImage>

#include <memory>

class Picture;
// Pictures are shared by reference, as in the framework: "the same object comes back" means the same pointer.
// A null PictureRef is the framework's nil picture.
using PictureRef = std::shared_ptr<Picture>;

// A picture: colour as RGB32 (the alpha byte is ignored and kept at 255) plus an optional grey mask of the same
// size in which 0 is opaque and 255 fully transparent.
class Picture
{
public:
    // Largest picture the program makes or decodes: 250 million pixels, 65,535 on a side.
    static constexpr qint64 kMaxPixels = 250'000'000;
    static constexpr int kMaxSide = 65535;
    static bool WithinBudget(qint64 width, qint64 height);
    // Throws OutOfMemoryException when the size is out of budget (before anything is allocated).
    static void CheckBudget(qint64 width, qint64 height);

    // A new picture, opaque white, without a mask. Throws OutOfMemoryException when out of budget or memory.
    static PictureRef New(int width, int height);
    // Wraps an image (converted to RGB32 when it is not) and an optional mask (converted to Grayscale8).
    // Throws OutOfMemoryException for a null image or when the conversion fails.
    static PictureRef FromImage(QImage image, QImage mask = {});
    // Colour from an image's alpha channel as mask (alpha 255 -> mask 0), no mask when the image has no alpha.
    static PictureRef FromImageWithAlpha(const QImage& image);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    const QImage& Image() const { return m_image; }
    QImage& Image() { return m_image; }

    bool HasMask() const { return !m_mask.isNull(); }
    // The mask; null when there is none.
    const QImage& Mask() const { return m_mask; }
    // The mask, made fully opaque (black) first when there is none, as the framework does on access.
    QImage& MaskCreate();
    void SetMask(QImage mask); // Grayscale8 of the picture's size, or null to remove
    void RemoveMask() { m_mask = QImage(); }

    // A deep copy, mask included.
    PictureRef Clone() const;
    // The colour and mask as one ARGB32 image (alpha = 255 - mask).
    QImage ToARGB() const;
    // The picture in a form a painter draws without converting it: the colour itself (shared, not copied) without a
    // mask, else premultiplied ARGB. Converting a large picture takes long: a worker makes it for the screen.
    QImage ToScreenImage() const;

private:
    QImage m_image;
    QImage m_mask;
};

// Throws NilObjectException when the picture is nil; otherwise returns it.
Picture& Checked(const PictureRef& picture);
