// Speed of each image writer on a 24-megapixel picture (6000 x 4000, with a mask for the formats that keep it),
// in megapixels per second. Files go to a private temporary folder that is removed at the end.

#include "BenchPhotos.h"

#include "platform/codecs/ExporterWriter.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/PngWriter.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/MagickSetup.h"
#include "platform/Picture.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photograph with a mask that fades from top to bottom.
PictureRef makePicture()
{
    PictureRef pic = BenchPhotos::MakePhoto(kWidth, kHeight);
    QImage mask(kWidth, kHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kHeight; ++y)
        std::fill_n(mask.scanLine(y), kWidth, uchar(y * 255 / kHeight));
    pic->SetMask(mask);
    return pic;
}

void measure(const char* name, const std::function<bool()>& write)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = write();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-24s %8.1f MP/s  (%.2f s)%s\n", name, kWidth * double(kHeight) / 1e6 / seconds, seconds,
        ok ? "" : "  FAILED");
    std::fflush(stdout);
}

} // namespace

int main()
{
    MagickSetup::Initialize();
    QTemporaryDir dir;
    const PictureRef masked = makePicture();
    PictureRef flat = masked->Clone();
    flat->RemoveMask();

    measure("PNG (RGBA)", [&] {
        Codecs::PngWriter png;
        return png.OpenWriteDestination(dir.filePath("b.png")) && png.SetRGBPicture(*masked) && png.SetHeader(false, -1)
            && png.SetGamma(0.0) && png.WriteInfo() && png.WriteRows() && png.WriteEnd();
    });
    measure("JPEG (quality 85)", [&] {
        Codecs::JpegWriteOptions options;
        options.quality = 85;
        return Codecs::WriteJpeg(dir.filePath("b.jpg"), *flat, options).ok();
    });
    measure("TIFF (RGBA)", [&] {
        Codecs::TiffWriter tiff;
        return tiff.Create(dir.filePath("b.tiff")) && tiff.WriteRGB(*masked);
    });
    struct Exported
    {
        const char* name;
        const char* typeCode;
        const PictureRef& picture;
    };
    for (const Exported& e : { Exported { "Photoshop (RGBA)", "8BPS", masked }, Exported { "PICT", "PICT", flat },
             Exported { "BMP", "BMPf", flat }, Exported { "SGI", ".SGI", flat }, Exported { "Targa", "TPIC", flat },
             Exported { "JPEG 2000 (lossless)", "jp2 ", flat }, Exported { "MacPaint", "PNTG", flat },
             Exported { "QuickTime Image", "qtif", flat } }) {
        measure(e.name, [&] { return Codecs::Export(e.typeCode, *e.picture, 1024).lastError == 0; });
    }
    return 0;
}
