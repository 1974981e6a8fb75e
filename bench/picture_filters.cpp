// Speed and memory of the picture filters on a 24-megapixel photo-sized picture. Prints megapixels per second (wall
// clock), the CPU time of all threads and the peak resident memory of each step.
//
//   picture_filters [repeats]
#include "engine/AdjustImage.h"
#include "graphics/ExtensionGraphics.h"
#include "job/TWSettings.h"
#include "platform/GMImageMBS.h"
#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Peak resident memory since the last reset, in MiB (Linux: VmHWM, reset through clear_refs).
void resetPeak()
{
    // The kernel sets the peak back to what is resident at this moment, not to zero, so each later
    // figure still includes the source pictures held in memory. A failed write goes unnoticed, and
    // the peak then carries over from earlier steps.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the status text line by line until the peak entry. For "VmHWM:   204800 kB", substr(6)
// drops the label, stol skips the blanks and stops at the unit, and 204800 / 1024 gives 200.
// Without such a line the result is -1.
long peakMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

// CPU time of all threads: on a busy machine it shows the work apart from the waiting.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The pattern depends on x and y alone, so every run measures the same pixels. At x = 7, y = 1 the
// channels are 1 + 1 = 2, 21 ^ 1 = 20 and 8 / 13 = 0.
PictureRef photo(int width, int height, bool withMask)
{
    QImage colour = PictureOps::NewImage(width, height, QImage::Format_RGB32);
    const PictureOps::WritableRows rows(colour);
    // Each call writes only rows y0 up to but not including y1, so the bands need no lock between
    // them.
    parallelRows(
        height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                auto* px = reinterpret_cast<quint32*>(rows[y]);
                for (int x = 0; x < width; ++x)
                    px[x] = qRgb((x / 7 + y) & 255, (x * 3 ^ y) & 255, ((x + y) / 13) & 255);
            }
        },
        width);
    PictureRef picture = Picture::FromImage(std::move(colour));
    if (withMask)
        picture->MaskCreate().fill(40);
    return picture;
}

// `input` serves only for the megapixel count; the step brings its own picture. `repeats` must be
// at least 1, as both times are divided by it. Times are averages, while the peak covers all
// repeats together.
void measure(const char* name, const Picture& input, int repeats, const std::function<void()>& step)
{
    resetPeak();
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    // A step that throws prints its reason in place of figures, and the remaining steps still run.
    try {
        for (int i = 0; i < repeats; ++i)
            step();
    } catch (const std::exception& e) {
        std::printf("%-34s failed: %s\n", name, e.what());
        return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
    const double cpu = (cpuSeconds() - cpuStart) / repeats;
    // Counts source pixels, also for steps with a smaller result: 6000 x 4000 is 24 megapixels, so
    // 50 ms per repeat prints as 480 MP/s.
    const double megapixels = double(input.Width()) * input.Height() / 1e6;
    std::printf("%-36s %8.1f MP/s %8.1f ms %8.1f ms CPU %6ld MiB peak\n", name, megapixels / seconds, seconds * 1000,
        cpu * 1000, peakMiB());
    // Piped output is buffered in blocks; flushing keeps the finished lines if a later step ends
    // the process.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which max raises to 1.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    using namespace PictureOps;

    // Both pictures live until main returns, so every peak below includes them.
    const PictureRef picture = photo(6000, 4000, false);
    const PictureRef masked = photo(6000, 4000, true);
    std::printf(
        "24 MP picture (6000 x 4000), %d repeats; the picture itself is %ld MiB resident\n", repeats, peakMiB());
    const Picture& p = *picture;
    measure("copy without mask", p, repeats, [&] { CopyPictureWithoutMaskMBS(p); });
    measure("colourise", p, repeats, [&] { ColorizeMBS(p, 0.5, 0.5, 0.5); });
    measure("saturation", p, repeats, [&] { ChangeSaturationMBS(p, 127); });
    measure("brightness (absolute)", p, repeats, [&] { ChangeBrightnessAbsoluteMBS(p, 20, 20, 20); });
    measure("contrast", p, repeats, [&] { ChangeContrastMBS(p, 0.5); });
    measure("sepia", p, repeats, [&] { SepiaMBS(p, 30, 0, -30); });
    measure("invert", p, repeats, [&] { InvertMBS(p); });
    // The in-place steps work on the shared picture itself, so their repeats and all later steps
    // start from the changed pixels. Its size has to stay the same for the megapixel count to
    // hold.
    measure("auto levels (in place)", p, repeats, [&] { AutoLevelMBS(*picture); });
    measure("mirror left-right (in place)", p, repeats, [&] { HMirrorPictureMBS(*picture); });
    measure("mirror top-bottom (in place)", p, repeats, [&] { VMirrorPictureMBS(*picture); });
    measure("flatten with mask", *masked, repeats, [&] { FlattenOnto(*masked, Color::RGB(255, 255, 255)); });
    measure("scale to half, nearest", p, repeats, [&] { ScaleImageAndMaskMBS(p, 3000, 2000, false); });
    measure("scale to half, smooth", p, repeats, [&] { ScaleImageAndMaskMBS(p, 3000, 2000, true); });
    measure(
        "scale with mask to half, smooth", *masked, repeats, [&] { ScaleImageAndMaskMBS(*masked, 3000, 2000, true); });
    measure("fit into 1600 x 1600, Lanczos", p, repeats,
        [&] { ExtensionGraphics::ScaleVBK(picture, 1600, 1600, true, false, false, true); });
    measure("thumbnail 128 x 128 padded, Lanczos", p, repeats,
        [&] { ExtensionGraphics::ScaleVBK(picture, 128, 128, true, true, true, true); });

    TWSettings typical;
    typical.BrightnessPercentage = 110;
    typical.ContrastPercentage = 120;
    typical.SaturationPercentage = 130;
    typical.ScaleWidthEnabled = typical.ScaleHeightEnabled = true;
    typical.ScaleNewWidth = typical.ScaleNewHeight = 50;
    measure("AdjustImage: typical preset, halved", p, repeats, [&] {
        // A fresh handle for each repeat: whatever AdjustImage assigns to it, `picture` still
        // refers to the source.
        PictureRef adjusted = picture;
        AdjustImage(adjusted, typical, true, true);
    });
    measure("AdjustImage: same, masked, for JPEG", *masked, repeats, [&] {
        PictureRef adjusted = masked;
        AdjustImage(adjusted, typical, false, true);
    });

    std::printf("\nSharpen, blur and rotate, 24 MP\n");
    // The wrapper is built inside the step, so its construction is part of the time.
    measure("sharpen 0 x 1", p, repeats, [&] { GMImageMBS(picture).sharpen(0, 1); });
    measure("sharpen 0 x 1, masked", *masked, repeats, [&] { GMImageMBS(masked).sharpen(0, 1); });
    measure("blur 5 x 1", p, repeats, [&] { GMImageMBS(picture).blur(5, 1); });
    measure("blur 0 x 3", p, repeats, [&] { GMImageMBS(picture).blur(0, 3); });
    measure("blur 5 x 1, masked", *masked, repeats, [&] { GMImageMBS(masked).blur(5, 1); });
    measure("rotate 10 degrees", p, repeats, [&] { GMImageMBS(picture).rotate(10); });
    measure("rotate 90 degrees", p, repeats, [&] { GMImageMBS(picture).rotate(90); });
    // Differs from `typical` in sharpening alone, but the call below also passes false where the
    // halved run passes true, so the gap between those two results is not purely the cost of
    // sharpening.
    TWSettings sharpened = typical;
    sharpened.SharpenEnabled = true;
    measure("AdjustImage: typical + sharpen 0 x 1", p, repeats, [&] {
        PictureRef adjusted = picture;
        AdjustImage(adjusted, sharpened, false, true);
    });
    return 0;
}
