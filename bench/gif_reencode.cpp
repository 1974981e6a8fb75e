// Speed of re-encoding an animated GIF: 100 frames of 500 x 500, each on its own 256-colour table (so every frame
// takes the full palette search and dithering path), re-quantised frame by frame and written with giflib. Prints
// frames per second for the build alone and for build plus write, and the same for a one-frame photograph.

#include "BenchPhotos.h"

#include "engine/ThreadProcessImage.h"
#include "platform/codecs/GifWriter.h"

#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kFrames = 100;
constexpr int kSide = 500;

class Encoder : public ThreadProcessImage
{
public:
    using ThreadProcessImage::GIFMakeNew;
    using ThreadProcessImage::GIFMakeNew_PreserveAnimation;
};

// A moving plasma on a colour ramp: smooth areas with every one of the 256 entries in use.
GIFRef makeAnimation()
{
    auto gif = std::make_shared<GIFMBS>();
    auto screen = std::make_shared<GifScreenMBS>();
    screen->Width = kSide;
    screen->Height = kSide;
    gif->Screen = screen;
    gif->Add(MakeGifBlock(
        MakeGifExtension(GifExtensionMBS::kApplication, { "NETSCAPE2.0", QByteArray("\x01\x00\x00", 3) })));
    for (int f = 0; f < kFrames; ++f) {
        // "Do not dispose", 4/100 s.
        gif->Add(
            MakeGifBlock(MakeGifExtension(GifExtensionMBS::kGraphicControl, { QByteArray("\x04\x04\x00\x00", 4) })));

        auto frame = std::make_shared<GifPictureMBS>();
        frame->Width = kSide;
        frame->Height = kSide;
        frame->HasPalette = true;
        frame->PaletteDepth = 8;
        frame->Palette = std::make_shared<GifPaletteMBS>();
        for (int i = 0; i < 256; ++i) {
            const double t = (i + f * 2.5) / 256.0 * 6.2832;
            frame->Palette->Append(quint32(127.5 + 127.5 * std::sin(t)) << 16
                | quint32(127.5 + 127.5 * std::sin(t + 2.1)) << 8 | quint32(127.5 + 127.5 * std::sin(t + 4.2)));
        }
        frame->Data.resize(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double v
                    = std::sin(x / 37.0 + f * 0.1) + std::sin(y / 23.0) + std::sin((x + y) / 51.0 - f * 0.05);
                frame->Data[y * kSide + x] = char(int((v + 3.0) / 6.0 * 255.0) & 255);
            }
        gif->Add(MakeGifBlock(frame));
    }
    return gif;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const GIFRef source = makeAnimation();
    const auto encoder = std::make_shared<Encoder>();

    auto start = std::chrono::steady_clock::now();
    const GIFRef gif = encoder->GIFMakeNew_PreserveAnimation(source);
    const double build = seconds(start);
    start = std::chrono::steady_clock::now();
    const bool written = GifWriter::SaveAsGIFMBS(FolderItem(dir.filePath("anim.gif")), gif);
    const double write = seconds(start);
    std::printf("animation %d frames of %dx%d: build %.1f frames/s, build and write %.1f frames/s%s\n", kFrames, kSide,
        kSide, kFrames / build, kFrames / (build + write), written ? "" : " (WRITE FAILED)");

    const PictureRef photo = BenchPhotos::MakePhoto(kSide, kSide);
    constexpr int kRounds = 20;
    start = std::chrono::steady_clock::now();
    bool allWritten = true;
    for (int i = 0; i < kRounds; ++i)
        allWritten
            = GifWriter::SaveAsGIFMBS(FolderItem(dir.filePath("photo.gif")), encoder->GIFMakeNew(photo)) && allWritten;
    std::printf("one-frame photograph %dx%d: %.1f pictures/s%s\n", kSide, kSide, kRounds / seconds(start),
        allWritten ? "" : " (WRITE FAILED)");
    return written && allWritten ? 0 : 1;
}
