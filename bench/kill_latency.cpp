// How long a killed batch run takes to end: a run of three 48-megapixel photos written as PNG (a slow encoder) is
// killed at several moments, while it reads, adjusts and encodes, and the time from Kill until the worker no longer
// runs is printed, with what the destination folder holds afterwards (only whole files, never a temporary one).
//
//   kill_latency

#include "BenchPhotos.h"

#include "engine/ThreadProcessImage.h"
#include "foundation/ThreadPoller.h"
#include "job/CoreEngine.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/MagickSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the batch under a 10 ms poller, as the progress sheet does, kills it after `killAfterMs` from another thread
// and waits there for it to end; gives the milliseconds from Kill to the end.
double killAfter(const std::vector<FolderItem>& sources, const QString& destination, int killAfterMs)
{
    auto worker = std::make_shared<ThreadProcessImage>();
    worker->Settings.NewFormatKind = CoreEngine::FormatPNG;
    worker->Settings.SharpenEnabled = true;
    worker->SourceItem = sources;
    worker->UseSettings = true;
    worker->DestinationFolder = FolderItem(destination);
    worker->DestinationIsFolder = true;
    ThreadPoller poller(10);
    poller.AllEnded = [] { QCoreApplication::quit(); };
    double ms = 0;
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        const Clock::time_point killed = Clock::now();
        worker->Kill();
        while (worker->State() != ThreadVBK::NotRunning)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ms = msSince(killed);
    });
    worker->Run();
    poller.Track(worker);
    QCoreApplication::exec();
    killer.join();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MagickSetup::Initialize();
    QTemporaryDir root;
    std::vector<FolderItem> sources;
    Codecs::JpegWriteOptions options;
    options.quality = 85;
    for (int i = 0; i < 3; ++i) {
        const QString path = root.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        Codecs::WriteJpeg(path, *BenchPhotos::MakePhoto(kWidth, kHeight, quint32(i + 1)), options);
        sources.emplace_back(path);
    }
    for (const int after : { 20, 150, 400, 800, 1500, 3000, 5000 }) {
        const QString destination = root.filePath(QStringLiteral("out-%1").arg(after));
        QDir().mkpath(destination);
        const double ms = killAfter(sources, destination, after);
        const QStringList left = QDir(destination).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        std::printf("killed after %5d ms: ended %7.1f ms later; destination holds %s\n", after, ms,
            left.isEmpty() ? "nothing" : qPrintable(left.join(QStringLiteral(", "))));
    }
    return 0;
}
