// The main window's live preview, driven as the window drives it: a preview worker on its own thread, polled every
// 10 ms, sharing the window's kept source. Prints the time from the request to the hand-over of the picture, for a
// first render (nothing kept) and for renders after a settings change (the source kept), the median of 5 each,
// with the processor time of the process beside it.
//
//   preview_latency [--preset FILE] [--once] PHOTO
//
// --once: one first render only, for timing the whole process (start-up included) beside a standalone decoder.

#include "BenchPreset.h"

#include "engine/PreviewSourceCache.h"
#include "engine/ThreadProcessImage.h"
#include "foundation/ThreadPoller.h"
#include "platform/MagickSetup.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRounds = 5;

double cpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec)
               + double(usage.ru_stime.tv_usec))
        / 1e3;
}

struct Render
{
    double ms = 0;
    double cpuMs = 0;
    PictureRef picture;
};

// One render of `photo`, from the window's request to the hand-over of its picture.
Render render(const TWSettings& settings, const QString& photo, const std::shared_ptr<PreviewSourceCache>& cache)
{
    Render result;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuMilliseconds();
    auto worker = std::make_shared<ThreadProcessImage>();
    worker->Settings = settings;
    worker->UseSettings = true;
    worker->SourceItem = { FolderItem(photo) };
    worker->SourceCache = cache;

    ThreadPoller poller(10);
    QEventLoop loop;
    poller.Reason = [&](ThreadVBK&) {
        if (worker->SuspendReason() == 1 && !result.picture) {
            result.picture = worker->DestinationImage;
            result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            result.cpuMs = cpuMilliseconds() - cpuStart;
        }
        return true;
    };
    poller.AllEnded = [&] { loop.quit(); };
    worker->Run();
    poller.Track(worker);
    loop.exec();
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* label, const std::vector<Render>& renders)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Render& r : renders) {
        wall.push_back(r.ms);
        cpu.push_back(r.cpuMs);
    }
    std::printf("%s %.0f\n", label, median(wall));
    std::printf("  (processor time %.0f ms; the 5 renders:", median(cpu));
    for (double ms : wall)
        std::printf(" %.0f", ms);
    std::printf(")\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MagickSetup::Initialize();
    QStringList args = app.arguments().mid(1);
    QString presetPath;
    if (args.size() >= 2 && args[0] == QStringLiteral("--preset")) {
        presetPath = args[1];
        args = args.mid(2);
    }
    const bool once = !args.isEmpty() && args[0] == QStringLiteral("--once");
    if (once)
        args = args.mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: preview_latency [--preset FILE] [--once] PHOTO\n");
        return 2;
    }
    std::optional<TWSettings> settings = BenchPreset::Read(presetPath);
    if (!settings)
        return 2;
    const QString photo = args[0];

    auto cache = std::make_shared<PreviewSourceCache>();
    if (once) {
        const Render only = render(*settings, photo, cache);
        if (!only.picture) {
            std::fprintf(stderr, "%s gives no preview\n", qPrintable(photo));
            return 1;
        }
        std::printf("first-render-ms %.0f\n", only.ms);
        return 0;
    }
    std::vector<Render> first;
    for (int i = 0; i < kRounds; ++i) {
        cache->Clear();
        first.push_back(render(*settings, photo, cache));
        if (!first.back().picture) {
            std::fprintf(stderr, "%s gives no preview\n", qPrintable(photo));
            return 1;
        }
    }
    // The change the window re-renders for: a setting that changes the picture and not the work of the render.
    std::vector<Render> again;
    for (int i = 0; i < kRounds; ++i) {
        settings->BackgroundColor = Color::RGB(255, 255, i % 2 ? 255 : 254);
        again.push_back(render(*settings, photo, cache));
    }
    const PictureRef& shown = again.back().picture;
    std::printf("preview %d x %d, file reads %d\n", shown->Width(), shown->Height(), cache->Reads());
    report("first-render-ms", first);
    report("re-render-ms", again);
    return 0;
}
