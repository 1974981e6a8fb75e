// A batch run or a preview render from the command line, driven exactly as the windows drive the processing thread:
// the worker on its own thread, polled every 10 ms from a Qt event loop.
//
//   run_batch [--preset FILE] [--collision new|replace|skip|stop] [--remember] [--repeat N] --dest DIR SOURCE...
//   run_batch [--preset FILE] --preview OUT.png SOURCE
//
// --preset reads a property list whose root dictionary is a preset's dictionary form (missing keys take their
// defaults). A SOURCE folder gives its image files. Every sentence of the run's error list is printed on a line
// starting "error: "; the last line gives the images, the seconds, the images per second and the peak memory.

#include "BenchPreset.h"

#include "engine/ThreadProcessImage.h"
#include "foundation/ThreadPoller.h"
#include "platform/FileSizeSignal.h"
#include "platform/MagickSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Options
{
    QString preset;
    int collision = 0; // the CollisionChoice given to every taken name
    bool remember = false;
    int repeat = 1;
    QString destination;
    QString preview;
    QStringList sources;
};

int usage()
{
    std::fprintf(stderr,
        "usage: run_batch [--preset FILE] [--collision new|replace|skip|stop] [--remember] [--repeat N] --dest DIR "
        "SOURCE...\n       run_batch [--preset FILE] --preview OUT.png SOURCE\n");
    return 2;
}

std::optional<Options> parse(const QStringList& args)
{
    Options o;
    const QStringList collisions = { "new", "replace", "skip", "stop" };
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--preset" && hasValue)
            o.preset = args[++i];
        else if (a == "--collision" && hasValue && collisions.contains(args[i + 1]))
            o.collision = int(collisions.indexOf(args[++i]));
        else if (a == "--remember")
            o.remember = true;
        else if (a == "--repeat" && hasValue)
            o.repeat = std::max(1, args[++i].toInt());
        else if (a == "--dest" && hasValue)
            o.destination = args[++i];
        else if (a == "--preview" && hasValue)
            o.preview = args[++i];
        else if (a.startsWith("--"))
            return std::nullopt;
        else
            o.sources.append(a);
    }
    const bool batch = !o.destination.isEmpty() && !o.sources.isEmpty();
    const bool preview = !o.preview.isEmpty() && o.sources.size() == 1;
    if (batch == preview)
        return std::nullopt;
    return o;
}

// Folders give their regular files (the importers tell images from the rest); files stand for themselves.
std::vector<FolderItem> collectSources(const QStringList& paths)
{
    std::vector<FolderItem> sources;
    for (const QString& path : paths) {
        const FolderItem item(path);
        if (!item.Directory()) {
            sources.push_back(item);
            continue;
        }
        for (const FolderItem& child : item.Children()) {
            if (child.IsRegularFile() && child.Visible())
                sources.push_back(child);
        }
    }
    return sources;
}

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Runs one worker to its end under a 10 ms poller, answering taken names with the chosen answer. Gives the picture
// that a preview hands over.
PictureRef runToEnd(const std::shared_ptr<ThreadProcessImage>& worker, const Options& options)
{
    PictureRef handedOver;
    ThreadPoller poller(10);
    poller.Reason = [&](ThreadVBK&) {
        if (worker->SuspendReason() == 1)
            handedOver = worker->DestinationImage;
        if (worker->SuspendReason() == 2) {
            worker->SleepResponse = options.collision;
            worker->SleepAskedToRemember = options.remember;
        }
        return true;
    };
    poller.AllEnded = [] { QCoreApplication::quit(); };
    worker->Run();
    poller.Track(worker);
    QCoreApplication::exec();
    return handedOver;
}

bool savePreview(const PictureRef& picture, const QString& path)
{
    QImage image = picture->Image().convertToFormat(QImage::Format_ARGB32);
    if (picture->HasMask()) {
        const QImage& mask = picture->Mask();
        for (int y = 0; y < image.height(); ++y) {
            auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
            const uchar* m = mask.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), 255 - m[x]);
        }
    }
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    FileSizeSignal::Ignore();
    QCoreApplication app(argc, argv);
    MagickSetup::Initialize();
    const std::optional<Options> options = parse(app.arguments());
    if (!options)
        return usage();
    const std::optional<TWSettings> settings = BenchPreset::Read(options->preset);
    if (!settings)
        return 2;
    const std::vector<FolderItem> sources = collectSources(options->sources);

    const auto start = std::chrono::steady_clock::now();
    int images = 0;
    for (int pass = 0; pass < options->repeat; ++pass) {
        auto worker = std::make_shared<ThreadProcessImage>();
        worker->Settings = *settings;
        worker->SourceItem = sources;
        worker->UseSettings = true;
        if (options->preview.isEmpty()) {
            worker->DestinationFolder = FolderItem(options->destination);
            worker->DestinationIsFolder = true;
            worker->Priority = 3;
        }
        const PictureRef handedOver = runToEnd(worker, *options);
        images += int(worker->SourceItem.size());
        for (const QString& sentence : worker->ErrorMessages) {
            std::printf("error: %s\n", qPrintable(sentence));
            if (sentence.startsWith(QStringLiteral("Failed to load file: ")))
                --images;
        }
        if (!options->preview.isEmpty()) {
            if (handedOver && !savePreview(handedOver, options->preview))
                std::printf("error: the preview could not be written to %s\n", qPrintable(options->preview));
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("images %d seconds %.3f images/s %.2f peak-MiB %.1f\n", images, seconds,
        seconds > 0 ? images / seconds : 0.0, peakMiB());
    return 0;
}
