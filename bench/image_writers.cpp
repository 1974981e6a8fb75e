// Speed of each image writer of a batch run on a 24-megapixel picture (6000 x 4000, with a mask for the formats
// that keep it), in megapixels per second, and the peak memory each write adds to what the process already holds:
// the processing thread's writer methods as the run calls them, encoding into a temporary file and moving it into
// place. Files go to a private folder that is removed at the end.

#include "../tests/support/PeakMemory.h"
#include "BenchPhotos.h"

#include "engine/ThreadProcessImage.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/MagickSetup.h"
#include "platform/Picture.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// The writers are the thread's own; the benchmark calls them as its batch run does.
class Writers : public ThreadProcessImage
{
public:
    using ThreadProcessImage::SaveImageJPEG;
    using ThreadProcessImage::SaveImagePNG;
    using ThreadProcessImage::SaveImageQTType;
    using ThreadProcessImage::SaveImageTIFF;
};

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
    const qint64 base = PeakMemory::Reset();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = write();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-24s %8.1f MP/s  (%.2f s)  peak +%4lld MiB%s\n", name, kWidth * double(kHeight) / 1e6 / seconds,
        seconds, PeakMemory::GrowthKiB(base) / 1024, ok ? "" : "  FAILED");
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
    const auto writers = std::make_shared<Writers>();
    const FoundItemVBK source { QString() }; // no metadata to carry over
    int n = 0;
    // A fresh temporary file and destination for each output, as in a run.
    const auto next = [&](const char* extension) {
        ++n;
        return std::pair { FolderItem(dir.filePath(QStringLiteral("VBKTemp-%1").arg(n))),
            FolderItem(dir.filePath(QStringLiteral("out%1.%2").arg(n).arg(QLatin1String(extension)))) };
    };

    measure("PNG (RGBA)", [&] {
        auto [temporary, destination] = next("png");
        return writers->SaveImagePNG(masked, source, temporary, destination);
    });
    measure("JPEG (quality 85)", [&] {
        auto [temporary, destination] = next("jpg");
        return writers->SaveImageJPEG(flat, source, temporary, destination, 85);
    });
    measure("TIFF (RGBA)", [&] {
        auto [temporary, destination] = next("tiff");
        return writers->SaveImageTIFF(masked, source, temporary, destination);
    });
    struct Exported
    {
        const char* name;
        CoreEngine::FormatKind kind;
        const PictureRef& picture;
    };
    for (const Exported& e : { Exported { "Photoshop (RGBA)", CoreEngine::FormatPhotoshop, masked },
             Exported { "PICT", CoreEngine::FormatPICT, flat }, Exported { "BMP", CoreEngine::FormatBMP, flat },
             Exported { "SGI", CoreEngine::FormatSGI, flat }, Exported { "Targa", CoreEngine::FormatTarga, flat },
             Exported { "JPEG 2000 (lossless)", CoreEngine::FormatJPEG2000, flat },
             Exported { "MacPaint", CoreEngine::FormatMacPaint, flat },
             Exported { "QuickTime Image", CoreEngine::FormatQuickTimeImage, flat } }) {
        measure(e.name, [&] {
            FolderItem file = next("").first;
            return writers->SaveImageQTType(e.picture, file, CoreEngine::FileType2QTCode(e.kind), 100);
        });
    }
    if (!writers->ErrorMessages.isEmpty())
        std::printf("%s\n", qPrintable(writers->ErrorMessages.join(QLatin1Char('\n'))));
    return 0;
}
