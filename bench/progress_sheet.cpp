// What the progress sheet's 10 ms poll costs a batch run: 1,000 small images (or the count given) run through a
// real sheet into an empty folder. Prints the run's wall time, the time the main thread spent in the sheet's timer
// passes, the main thread's whole CPU time, and the share of the run each is.
//
//   progress_sheet [COUNT]

#include "files/SmartFolderItemVBK.h"
#include "platform/FolderItem.h"
#include "platform/MagickSetup.h"
#include "run/wndProgress.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void runOnce(
    QWidget& parent, const TWSettings& settings, const wndProgress::Sources& sources, const QString& dest, int count)
{
    using Clock = std::chrono::steady_clock;
    const double cpuBefore = threadCpuSeconds();
    const Clock::time_point began = Clock::now();
    QPointer<wndProgress> sheet = wndProgress::StartProcessing(&parent, settings, sources, FolderItem(dest));
    // The sheet's own pass, timed: the timer's signal goes through this wrapper instead.
    QTimer* timer = sheet->tmrThreadFinished();
    QObject::disconnect(timer, &QTimer::timeout, sheet, nullptr);
    // CPU time of the main thread, so that a pass preempted by other programs does not count their time.
    double inTimer = 0;
    long passes = 0;
    QObject::connect(timer, &QTimer::timeout, sheet, [&, s = sheet.data()] {
        const double t0 = threadCpuSeconds();
        s->tmrThreadFinished_Action();
        inTimer += threadCpuSeconds() - t0;
        ++passes;
    });
    QObject::connect(sheet, &QObject::destroyed, qApp, &QCoreApplication::quit);
    QApplication::exec();
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double timerSeconds = inTimer;

    std::printf("images %d, run %.3f s (%.0f images/s)\n", count, wall, count / wall);
    std::printf("timer passes %ld, in the timer %.4f s CPU = %.3f %% of the run (%.1f us a pass)\n", passes,
        timerSeconds, 100.0 * timerSeconds / wall, 1e6 * timerSeconds / double(std::max(1L, passes)));
    std::printf("main thread CPU %.4f s = %.3f %% of the run\n", cpu, 100.0 * cpu / wall);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MagickSetup::Initialize();
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

    QTemporaryDir src;
    wndProgress::Sources sources;
    QImage image(32, 32, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        image.fill(QColor::fromHsv(i % 360, 200, 200));
        const QString path = src.filePath(QString("img%1.png").arg(i, 5, 10, QChar('0')));
        image.save(path);
        sources.push_back(SmartFolderItemVBK::Create(path));
    }

    QWidget parent;
    parent.resize(650, 600);
    parent.show();
    TWSettings settings;
    settings.NewFormatKind = 1;

    // The first run pays the toolkit's one-time costs (fonts, styles); the later ones show the steady cost.
    for (int run = 1; run <= 3; ++run) {
        QTemporaryDir dest;
        std::printf("run %d: ", run);
        runOnce(parent, settings, sources, dest.path(), count);
    }
    return 0;
}
