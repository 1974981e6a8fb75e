/*
 * Edits palettes, wraps frames and extensions in blocks, and draws a frame's palette indices as a
 * 32-bit picture and a separate mask. Both are made from the same Data, so a transparent pixel
 * still gets its palette colour in the picture and only the mask marks it.
 */
#include "platform/codecs/GifModel.h"

void GifPaletteMBS::SetValue(int index, quint32 rgb)
{
    if (Contains(index))
        m_entries[size_t(index)] = rgb & 0xFFFFFFu;
}

void GifPaletteMBS::setComponent(int index, int shift, int value)
{
    if (!Contains(index))
        return;
    quint32& entry = m_entries[size_t(index)];
    // Clears the one byte and puts the new value there: green 0x80 on 0x112233 gives 0x110033,
    // then 0x118033. Only the low 8 bits of value count, so 256 sets 0.
    entry = (entry & ~(0xFFu << shift)) | (quint32(value & 255) << shift);
}

const GifPaletteMBS* GifPictureMBS::EffectivePalette() const
{
    // A frame flagged as having a local table but holding none falls back on the global one.
    if (HasPalette && Palette)
        return Palette.get();
    return GlobalPalette.get();
}

PictureRef GifPictureMBS::MakePicture() const
{
    const GifPaletteMBS* palette = EffectivePalette();
    // The loops below read Data without bounds checks and rely on this exact length; widening
    // Width first keeps the product from overflowing int.
    if (!palette || Width <= 0 || Height <= 0 || Data.size() != qsizetype(Width) * Height)
        return nullptr;
    // A full 256 entries, so that any index byte can be looked up even when the table is shorter.
    quint32 lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = 0xFF000000u | palette->Value(i);
    QImage image(Width, Height, QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    const auto* src = reinterpret_cast<const uchar*>(Data.constData());
    for (int y = 0; y < Height; ++y) {
        auto* dst = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < Width; ++x)
            dst[x] = lookup[*src++];
    }
    return Picture::FromImage(std::move(image));
}

QImage GifPictureMBS::MakeMask() const
{
    if (TransparentIndex < 0 || TransparentIndex > 255 || Width <= 0 || Height <= 0
        || Data.size() != qsizetype(Width) * Height)
        return {};
    QImage mask(Width, Height, QImage::Format_Grayscale8);
    if (mask.isNull())
        return {};
    const auto* src = reinterpret_cast<const uchar*>(Data.constData());
    const uchar transparent = uchar(TransparentIndex);
    for (int y = 0; y < Height; ++y) {
        // Rows are fetched one by one because QImage pads them to 4 bytes: a mask 5 pixels wide
        // takes 8 bytes a row, while Data has no padding.
        uchar* dst = mask.scanLine(y);
        for (int x = 0; x < Width; ++x)
            dst[x] = *src++ == transparent ? 255 : 0;
    }
    return mask;
}

GifBlockRef MakeGifBlock(GifExtensionRef extension)
{
    auto block = std::make_shared<GifBlockMBS>();
    block->Intro = GifBlockMBS::kExtensionIntro;
    block->Extension = std::move(extension);
    return block;
}

GifBlockRef MakeGifBlock(GifPictureRef frame)
{
    auto block = std::make_shared<GifBlockMBS>();
    block->Intro = GifBlockMBS::kImageIntro;
    block->Picture = std::move(frame);
    return block;
}

GifExtensionRef MakeGifExtension(int marker, std::initializer_list<QByteArray> data)
{
    auto extension = std::make_shared<GifExtensionMBS>();
    extension->Marker = marker;
    for (const QByteArray& bytes : data)
        extension->Add(bytes);
    return extension;
}

GifBlockRef GIFMBS::Block(int index) const
{
    return index >= 0 && index < Count() ? m_blocks[size_t(index)] : nullptr;
}

GifPictureRef GIFMBS::FirstPicture() const
{
    for (const GifBlockRef& block : m_blocks)
        if (block && block->Intro == GifBlockMBS::kImageIntro && block->Picture)
            return block->Picture;
    return nullptr;
}

PictureRef GIFMBS::MakeFirstPictureWithMask() const
{
    const GifPictureRef frame = FirstPicture();
    if (!frame)
        return nullptr;
    PictureRef picture = frame->MakePicture();
    // For a frame without transparency this passes on a null image.
    if (picture)
        picture->SetMask(frame->MakeMask());
    return picture;
}
