// What a long list costs: a folder of up to 100,000 photos is added through the main window's own intake path. The
// files are hard links of three photos: a 2560 x 1600 wallpaper without metadata, a 2560 x 1600 camera photo with a
// 44 KB EXIF block (maker note and embedded preview) and an ICC profile, and a 1600 x 1200 PNG with an ICC profile.
// It prints the rows, the intake's time and processor time, the longest event-loop gap, the memory each row holds
// after the intake, the thumbnail store's file beside it (its length and what it takes of its file system, and what
// the thumbnails would take deflated as the image holds them, without prediction, and the time to make a
// thumbnail's pair to draw either way), the time of a paint of the list scrolled to rows never drawn before, and the
// peak; then every row is removed and the store measured again. With
// --run, the first N rows first go through a run as the progress sheet starts it (scaled to 64 pixels, JPEG), and
// the peak after it is printed beside the intake's. With --store-full, the store's disk is full through the intake
// (each write fails with ENOSPC), so that every thumbnail is kept in memory.
//
//   intake_memory [ROWS] [--run N] [--keep DIR] [--store-full]     ROWS defaults to 10,000; --keep makes the folder
//                                                                  in DIR

#include "BenchMainWindow.h"
#include "BenchPhotos.h"

#include "engine/ThreadProcessImage.h"
#include "files/SmartFolderItemVBK.h"
#include "foundation/ThreadPoller.h"
#include "graphics/ListThumbnail.h"
#include "graphics/ThumbnailStore.h"
#include "job/FoundItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "mainwindow/wndMain.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/FolderItemFaults.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <lcms2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray srgbProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QByteArray jpegBytes(const Picture& picture, int quality)
{
    const QString path = QDir::temp().filePath(QStringLiteral("intake_memory_preview.jpg"));
    Codecs::JpegWriteOptions options;
    options.quality = quality;
    Codecs::WriteJpeg(path, picture, options);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

// The two originals in `originals`, then `rows` hard links to them in turn in `photos`.
void makeFolder(const QDir& originals, const QDir& photos, int rows)
{
    const QString wallpaper = originals.filePath(QStringLiteral("wallpaper.jpg"));
    const QString camera = originals.filePath(QStringLiteral("camera.jpg"));
    Codecs::JpegWriteOptions plain;
    plain.quality = 85;
    Codecs::WriteJpeg(wallpaper, *BenchPhotos::MakeDetailedPhoto(2560, 1600, 3), plain);
    const PictureRef photo = BenchPhotos::MakeDetailedPhoto(2560, 1600, 11);
    Codecs::JpegWriteOptions cameraOptions = plain;
    cameraOptions.icc = srgbProfile();
    cameraOptions.exif
        = BenchPhotos::MakeCameraExif(jpegBytes(*BenchPhotos::MakeDetailedPhoto(320, 200, 11), 80), 32 * 1024);
    Codecs::WriteJpeg(camera, *photo, cameraOptions);
    const QString originalsOf[] = { wallpaper, camera };
    for (int i = 0; i < rows; ++i) {
        const QString& original = originalsOf[i % 2];
        const QString name = QStringLiteral("p%1.%2").arg(i, 6, 10, QLatin1Char('0')).arg(QFileInfo(original).suffix());
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(photos.filePath(name)).constData()) != 0)
            std::fprintf(stderr, "cannot link %s\n", qPrintable(name));
    }
    std::printf("folder: %d files; EXIF block %lld bytes, ICC profile %lld bytes\n", rows,
        static_cast<long long>(cameraOptions.exif.size()), static_cast<long long>(cameraOptions.icc.size()));
}

double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Paints of the list scrolled to rows it has never drawn: the slowest and the mean, in milliseconds.
std::pair<double, double> scrollPaints(SidebarListbox& list, int screens)
{
    QScrollBar* bar = list.verticalScrollBar();
    list.grab(); // the first paint's fonts and pictures
    double slowest = 0, total = 0;
    for (int i = 1; i <= screens; ++i) {
        bar->setValue(bar->maximum() * i / (screens + 1));
        QElapsedTimer timer;
        timer.start();
        list.grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        slowest = std::max(slowest, ms);
        total += ms;
    }
    return { slowest, total / screens };
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// A sample of the rows' thumbnails against the same deflated (zlib level 1) as the image holds them, colour then
// mask, without prediction, as they were kept before: bytes a row of each, the mean time to keep a thumbnail each
// way (in memory), and the mean time to make a thumbnail's pair to draw of each (from the store as the list does;
// from the deflated bytes in memory, inflated and copied).
struct ThumbnailSample
{
    double unpredictedBytes = 0;
    double keepUs = 0;
    double unpredictedKeepUs = 0;
    double makeUs = 0;
    double unpredictedMakeUs = 0;
};

ThumbnailSample sampleThumbnails(SidebarListbox& list, int samples)
{
    qint64 bytes = 0, keepNs = 0, unpredictedKeepNs = 0, makeNs = 0, unpredictedNs = 0;
    int counted = 0;
    QElapsedTimer timer;
    for (int row = 0; row < list.ListCount() && counted < samples; row += std::max(1, list.ListCount() / samples)) {
        timer.start();
        const PictureVBKRef pair = SourceRow::Item(list.RowTag(row))->Preview->Make();
        makeNs += timer.nsecsElapsed();
        if (!pair)
            continue;
        const Picture& picture = *pair->Pic2x;
        const qsizetype rowBytes = qsizetype(picture.Width()) * 4;
        QByteArray planes;
        for (int y = 0; y < picture.Height(); ++y)
            planes.append(reinterpret_cast<const char*>(picture.Image().constScanLine(y)), rowBytes);
        for (int y = 0; y < picture.Height() && picture.HasMask(); ++y)
            planes.append(reinterpret_cast<const char*>(picture.Mask().constScanLine(y)), picture.Width());
        timer.start();
        const ListThumbnailRef kept = ListThumbnail::Keep(picture, nullptr);
        keepNs += timer.nsecsElapsed();
        timer.start();
        const QByteArray deflated = qCompress(planes, 1);
        unpredictedKeepNs += timer.nsecsElapsed();
        bytes += deflated.size();
        timer.start();
        const QByteArray raw = qUncompress(deflated);
        QImage colour(picture.Width(), picture.Height(), QImage::Format_RGB32);
        for (int y = 0; y < picture.Height(); ++y)
            std::memcpy(colour.scanLine(y), raw.constData() + y * rowBytes, size_t(rowBytes));
        QImage mask;
        if (picture.HasMask()) {
            mask = QImage(picture.Width(), picture.Height(), QImage::Format_Grayscale8);
            const char* maskBytes = raw.constData() + rowBytes * picture.Height();
            for (int y = 0; y < picture.Height(); ++y)
                std::memcpy(mask.scanLine(y), maskBytes + y * picture.Width(), size_t(picture.Width()));
        }
        const PictureVBKRef unpredicted
            = std::make_shared<PictureVBK>(nullptr, Picture::FromImage(std::move(colour), std::move(mask)));
        unpredictedNs += timer.nsecsElapsed();
        ++counted;
    }
    const double n = std::max(counted, 1);
    const auto us = [n](qint64 ns) { return double(ns) / n / 1e3; };
    return { double(bytes) / n, us(keepNs), us(unpredictedKeepNs), us(makeNs), us(unpredictedNs) };
}

// The thumbnails the store could not take: how many, what memory holds for them and their compressed bytes.
void printHeldInMemory(SidebarListbox& list)
{
    qint64 count = 0, held = 0, compressed = 0;
    for (int row = 0; row < list.ListCount(); ++row) {
        const ListThumbnailRef& thumbnail = SourceRow::Item(list.RowTag(row))->Preview;
        if (thumbnail && thumbnail->HeldInMemory() > 0) {
            ++count;
            held += thumbnail->HeldInMemory();
            compressed += thumbnail->CompressedSize();
        }
    }
    std::printf("thumbnails kept in memory: %lld rows, %.0f bytes held a row for %.0f compressed (%.2f x)\n",
        static_cast<long long>(count), double(held) / double(std::max<qint64>(count, 1)),
        double(compressed) / double(std::max<qint64>(count, 1)),
        double(held) / double(std::max<qint64>(compressed, 1)));
}

void printStore(const char* when, const ThumbnailStore& store, int rows)
{
    const ThumbnailStore::Usage usage = store.Measure();
    std::printf("thumbnail store %s: %.1f MiB long, %.1f MiB on its file system (%.0f bytes a row), in %s\n", when,
        mib(usage.size), mib(usage.allocated), double(usage.allocated) / std::max(rows, 1),
        usage.folder.isEmpty() ? "memory" : qPrintable(usage.folder));
}

// The first `count` rows through a run as the progress sheet starts one: the worker on its own thread, polled.
double runRows(wndMain& window, int count, const QString& destination)
{
    auto worker = std::make_shared<ThreadProcessImage>();
    worker->Settings.ScaleMode = 0;
    worker->Settings.ScaleWidthEnabled = true;
    worker->Settings.ScaleNewWidth = 64;
    worker->Settings.ScaleHeightEnabled = true;
    worker->Settings.ScaleNewHeight = 64;
    worker->Settings.NewFormatKind = 2;
    worker->UseSettings = true;
    worker->DestinationFolder = FolderItem(destination);
    worker->DestinationIsFolder = true;
    worker->Priority = 3;
    SidebarListbox* list = window.lstFiles();
    for (int row = 0; row < std::min(count, list->ListCount()); ++row)
        worker->SourceItem.push_back(SourceRow::Item(list->RowTag(row))->Item->GetFile());
    QElapsedTimer timer;
    timer.start();
    bool ended = false;
    ThreadPoller poller(10);
    poller.AllEnded = [&] { ended = true; };
    worker->Run();
    poller.Track(worker);
    BenchMainWindow::WaitFor([&] { return ended; }, 24 * 3600 * 1000);
    for (const QString& sentence : worker->ErrorMessages.mid(0, 3))
        std::printf("run error: %s\n", qPrintable(sentence));
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const BenchMainWindow::TemporaryPreferences prefs;
    int rows = 10000, runCount = 0;
    bool storeFull = false;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--run") && i + 1 < args.size())
            runCount = args[++i].toInt();
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else if (args[i] == QLatin1String("--store-full"))
            storeFull = true;
        else
            rows = std::clamp(args[i].toInt(), 1, 100000);
    }
    QTemporaryDir temporary(keep.isEmpty() ? QDir::temp().filePath(QStringLiteral("intake_memory-XXXXXX"))
                                           : QDir(keep).filePath(QStringLiteral("intake_memory-XXXXXX")));
    const QDir root(temporary.path());
    root.mkpath(QStringLiteral("originals"));
    root.mkpath(QStringLiteral("photos"));
    root.mkpath(QStringLiteral("outputs"));
    makeFolder(QDir(root.filePath(QStringLiteral("originals"))), QDir(root.filePath(QStringLiteral("photos"))), rows);

    wndMain window;
    window.ConfigureControls();
    window.show();
    BenchMainWindow::WaitFor([] { return false; }, 200);
    malloc_trim(0);
    const double before = residentMiB();
    const double peakBefore = peakMiB();

    BenchMainWindow::StallProbe probe;
    QElapsedTimer total;
    const double cpuStart = processorSeconds();
    total.start();
    probe.Start();
    {
        // Writes outside the bench's folder are the store's.
        std::optional<ScopedFolderItemFaults> diskFull;
        if (storeFull)
            diskFull.emplace([&root](FolderItemFaults::Step step, const QString& path) {
                return step == FolderItemFaults::Step::Write && !path.startsWith(root.path()) ? ENOSPC : 0;
            });
        window.cvsPreview_DropObject({ root.filePath(QStringLiteral("photos")) });
        BenchMainWindow::WaitFor(
            [&] { return window.Intake().IsIdle() && !window.tmrThreadCheckAdd()->isActive(); }, 24 * 3600 * 1000);
    }
    probe.Stop();
    const double intakeSeconds = total.nsecsElapsed() / 1e9;
    const double cpu = processorSeconds() - cpuStart;
    const int listed = window.lstFiles()->ListCount();
    const double intakePeak = peakMiB();
    malloc_trim(0);
    const double after = residentMiB();
    const qsizetype pathChars = listed > 0 ? SourceRow::Item(window.lstFiles()->RowTag(0))->IntakePath.size() : 0;
    std::printf("rows %d  intake %.1f s (%.2f ms a row)  processor %.1f s (%.2f ms a row)  longest event-loop gap "
                "%.1f ms\n",
        listed, intakeSeconds, intakeSeconds * 1000 / std::max(listed, 1), cpu, cpu * 1000 / std::max(listed, 1),
        probe.LongestMs());
    std::printf("resident before the drop %.0f MiB, after the intake %.0f MiB: %.0f bytes a row (its path %lld "
                "characters)\n",
        before, after, (after - before) * 1024 * 1024 / std::max(listed, 1), static_cast<long long>(pathChars));
    const ThumbnailStore& store = *window.Intake().Thumbnails();
    printStore("after the intake", store, listed);
    printHeldInMemory(*window.lstFiles());
    const ThumbnailSample sample = sampleThumbnails(*window.lstFiles(), 1000);
    std::printf("kept thumbnails: %.0f bytes a row; deflated without prediction they would take %.0f\n",
        double(store.Measure().size) / std::max(listed, 1), sample.unpredictedBytes);
    std::printf("a thumbnail kept in %.1f us, its pair to draw made in %.1f us; deflated without prediction, %.1f "
                "and %.1f us\n",
        sample.keepUs, sample.makeUs, sample.unpredictedKeepUs, sample.unpredictedMakeUs);
    const auto [slowest, mean] = scrollPaints(*window.lstFiles(), 10);
    std::printf("list paint scrolled to rows never drawn: slowest %.2f ms, mean %.2f ms\n", slowest, mean);
    std::printf("peak: before the drop %.0f MiB, through the intake %.0f MiB\n", peakBefore, intakePeak);
    if (runCount > 0) {
        const double seconds = runRows(window, runCount, root.filePath(QStringLiteral("outputs")));
        std::printf("run of %d rows: %.1f s, peak %.0f MiB (intake's %.0f MiB), resident after it %.0f MiB\n",
            std::min(runCount, listed), seconds, peakMiB(), intakePeak, residentMiB());
    }
    QElapsedTimer removal;
    removal.start();
    window.lstFiles()->SelectAll();
    window.RemoveSelectedImages();
    const double removed = removal.nsecsElapsed() / 1e9;
    BenchMainWindow::WaitFor([&] { return !store.GivingBack(); }, 24 * 3600 * 1000);
    std::printf("every row removed in %.2f s, its space given back %.2f s later\n", removed,
        removal.nsecsElapsed() / 1e9 - removed);
    printStore("after every row was removed", store, listed);
    return 0;
}
