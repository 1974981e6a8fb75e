#include "engine/ThreadProcessImage.h"

#include "platform/Convert.h"
#include "platform/Exceptions.h"
#include "platform/Interruption.h"
#include "platform/PaletteCalculatorMBS.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kAllowTransparency = 0; // BackgroundMode
constexpr quint32 kWhite = 0xFFFFFF;
constexpr int kTransparencyFlag = 0x01; // bit 0 of a graphic control's packed byte

constexpr qint64 kNoColor = -1;

// The colour (0xRRGGBB) a source control makes transparent: the entry its index names in the frame's own table, or
// in the global table when the frame has none. kNoColor when the control is shorter than 4 bytes or the index lies
// outside the table.
qint64 sourceTransparentColor(const GifPictureMBS& frame, const GifDataMBS& control)
{
    if (control.Length() < 4)
        return kNoColor;
    const int index = uchar(control.DataMemory[3]);
    const GifPaletteMBS* palette = frame.EffectivePalette();
    return palette && palette->Contains(index) ? qint64(palette->Value(index)) : kNoColor;
}

// A source offset carried over to a frame whose size changed from `oldSize` to `newSize`.
int scaledOffset(int offset, int newSize, int oldSize)
{
    return oldSize > 0 ? Convert::DoubleToInt32(double(offset) * (double(newSize) / double(oldSize))) : offset;
}

// How a new frame's graphic control carries transparency.
enum class Transparency { None, FromMask, FromColor };

// The 4-byte graphic control of a new frame: the source's packed byte and delay when there is a source control (a
// shorter one gives what it has). Transparency from the mask sets the flag; from the source's colour the flag stays
// as the source had it; without transparency the flag is cleared and the index is 0.
QByteArray graphicControl(const GifDataMBS* source, Transparency transparency, int transparentIndex)
{
    QByteArray bytes(4, '\0');
    const QByteArray& old = source ? source->DataMemory : bytes;
    for (int i = 0; i < 3 && i < old.size(); ++i)
        bytes[i] = old[i];
    if (transparency == Transparency::None)
        bytes[0] = char(uchar(bytes[0]) & ~kTransparencyFlag);
    else
        bytes[3] = char(transparentIndex);
    if (transparency == Transparency::FromMask)
        bytes[0] = char(uchar(bytes[0]) | kTransparencyFlag);
    return bytes;
}

} // namespace

void ThreadProcessImage::GIFAddImage(GIFMBS& gif, std::vector<GifPaletteRef>& palettes, const PictureRef& picture,
    const GifPictureRef& sourceFrame, const GifExtensionRef& sourceControl)
{
    const Picture& image = Checked(picture);
    const GifDataMBS* control = sourceFrame && sourceControl ? sourceControl->FirstData() : nullptr;
    const bool keepTransparency = Settings.BackgroundMode == kAllowTransparency;
    const qint64 transparentColor
        = keepTransparency && control ? sourceTransparentColor(*sourceFrame, *control) : kNoColor;

    // Transparency comes from the mask where the picture still has one: its pixels get an entry of their own. A
    // picture whose mask an adjustment dropped keeps the source's transparent colour, where that colour is in the
    // new palette exactly: the first entry of it, which is the one its pixels map to.
    PaletteCalculatorMBS quantiser;
    quantiser.UseMask = keepTransparency;
    auto palette = std::make_shared<GifPaletteMBS>();
    palette->SetCount(quantiser.CreatePicturePalette(picture));
    const int maskIndex = quantiser.TransparentIndex();
    int transparentIndex = maskIndex;
    for (int i = 0; i < palette->Count(); ++i) {
        const quint32 color = quantiser.Col(i);
        palette->SetRed(i, int(color >> 16) & 255);
        palette->SetGreen(i, int(color >> 8) & 255);
        palette->SetBlue(i, int(color) & 255);
        if (transparentIndex < 0 && transparentColor == qint64(color))
            transparentIndex = i;
        Interruption::Point();
    }
    if (maskIndex >= 0)
        palette->SetValue(maskIndex, transparentColor == kNoColor ? kWhite : quint32(transparentColor));
    palettes.push_back(palette);

    auto frame = std::make_shared<GifPictureMBS>();
    frame->Data = quantiser.TransformBetterDithering(picture);
    frame->Width = image.Width();
    frame->Height = image.Height();
    if (sourceFrame) {
        frame->Sorted = sourceFrame->Sorted;
        frame->Interlace = sourceFrame->Interlace;
        frame->Top = scaledOffset(sourceFrame->Top, frame->Height, sourceFrame->Height);
        frame->Left = scaledOffset(sourceFrame->Left, frame->Width, sourceFrame->Width);
    }
    frame->PaletteDepth = 8;
    frame->HasPalette = true;
    frame->Palette = palette;

    if (control || maskIndex >= 0) {
        const Transparency transparency = maskIndex >= 0 ? Transparency::FromMask
            : transparentIndex >= 0                      ? Transparency::FromColor
                                                         : Transparency::None;
        gif.Add(MakeGifBlock(MakeGifExtension(
            GifExtensionMBS::kGraphicControl, { graphicControl(control, transparency, transparentIndex) })));
    }
    gif.Add(MakeGifBlock(std::move(frame)));
}

GIFRef ThreadProcessImage::GIFMakeNew(const PictureRef& picture)
{
    std::vector<GifPaletteRef> palettes;
    auto gif = std::make_shared<GIFMBS>();
    if (!picture)
        return nullptr;
    GIFAddImage(*gif, palettes, picture, nullptr, nullptr);
    auto screen = std::make_shared<GifScreenMBS>();
    screen->Width = picture->Width();
    screen->Height = picture->Height();
    screen->Palette = palettes.front();
    screen->PaletteDepth = 8;
    screen->HasPalette = true;
    gif->Screen = std::move(screen);
    return gif;
}

GIFRef ThreadProcessImage::GIFMakeNew_PreserveAnimation(const GIFRef& source, const FolderItem& file)
{
    if (!source)
        throw NilObjectException(QStringLiteral("GIFMakeNew_PreserveAnimation: no source GIF"));
    std::vector<GifPaletteRef> palettes;
    auto gif = std::make_shared<GIFMBS>();
    // The graphic control waiting for the next image. Comments and application extensions may stand between the
    // two (many files put the loop extension there); a plain-text block is what such a control then governed.
    GifExtensionRef control;
    int width = 0, height = 0, paletteSize = 0;

    for (int i = 0; i < source->Count(); ++i) {
        const GifBlockRef block = source->Block(i);
        if (block && block->Intro == GifBlockMBS::kExtensionIntro && block->Extension) {
            const int marker = block->Extension->Marker;
            // Application extensions (the loop count among them) stay at their place, shared with the source.
            if (marker == GifExtensionMBS::kApplication)
                gif->Add(block);
            if (marker == GifExtensionMBS::kGraphicControl)
                control = block->Extension;
            if (marker == GifExtensionMBS::kPlainText)
                control = nullptr;
        } else if (block && block->Intro == GifBlockMBS::kImageIntro) {
            const GifExtensionRef frameControl = std::exchange(control, nullptr);
            const GifPictureRef& frame = block->Picture;
            PictureRef picture = frame ? frame->MakePicture() : nullptr;
            if (picture) {
                QImage mask = frame->MakeMask();
                if (!mask.isNull())
                    picture->SetMask(std::move(mask));
                if (UseSettings)
                    AdjustForOutput(file, picture, true, false);
                GIFAddImage(*gif, palettes, picture, frame, frameControl);
                const GifPictureMBS& added = *gif->Block(gif->Count() - 1)->Picture;
                width = std::max(width, added.Width);
                height = std::max(height, added.Height);
                paletteSize = std::max(paletteSize, palettes.back()->Count());
            }
        }
        Interruption::Point();
    }

    // A source without a decodable frame leaves a model without frames, which the writer refuses.
    auto screen = std::make_shared<GifScreenMBS>();
    screen->Palette = palettes.empty() ? nullptr : palettes.front();
    screen->HasPalette = screen->Palette != nullptr;
    if (const GifScreenMBS* old = source->Screen.get()) {
        const bool hasBackground = old->HasPalette && old->Palette && old->Palette->Contains(old->BackgroundColor);
        if (hasBackground && screen->Palette) {
            const quint32 background = old->Palette->Value(old->BackgroundColor);
            for (int i = 0; i < screen->Palette->Count(); ++i) {
                Interruption::Point();
                if (screen->Palette->Value(i) == background) {
                    screen->BackgroundColor = i;
                    break;
                }
            }
        }
        screen->Aspect = old->Aspect;
        screen->ColorResolution = old->ColorResolution;
        screen->Sorted = old->Sorted;
    }
    screen->Height = height;
    screen->PaletteDepth = paletteSize / 32;
    screen->Width = width;
    gif->Screen = std::move(screen);
    return gif;
}
