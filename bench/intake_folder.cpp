// Adds a folder of photos through the intake thread with the owner's poller, as the main window does, and prints
// files per second and memory. The items are kept, as the list keeps them, so retained memory shows what a row
// costs; the peak shows whether decoding stays flat as the folder grows. The files handed over are listed, as the
// window lists them, so that a walk leaves out what is listed already.
//
//   intake_folder            makes folders of 100, 200 and 400 photos (3000 x 2000 JPEG) in a temporary folder,
//                            then adds the 400 again
//   intake_folder FOLDER     adds that folder once

#include "BenchPhotos.h"

#include "foundation/ThreadPoller.h"
#include "graphics/ExtensionGraphics.h"
#include "job/FoundItemVBK.h"
#include "job/ListedFiles.h"
#include "job/ThreadAddItem.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/MagickSetup.h"
#include "platform/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kPhotoWidth = 3000;
constexpr int kPhotoHeight = 2000;
constexpr int kDistinctPhotos = 8;

double megabytes(long bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

long residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Processor time of the whole process, so that a busy machine shows as waiting rather than as slow code.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// A folder of `count` photos: a few distinct JPEGs, hard-linked under further names to spare the disk.
QString makeFolder(const QString& root, int count, QStringList& originals)
{
    if (originals.isEmpty()) {
        Codecs::JpegWriteOptions options;
        options.quality = 85;
        for (int i = 0; i < kDistinctPhotos; ++i) {
            const QString path = QStringLiteral("%1/original-%2.jpg").arg(root).arg(i);
            Codecs::WriteJpeg(path, *BenchPhotos::MakePhoto(kPhotoWidth, kPhotoHeight, quint32(i + 1)), options);
            originals << path;
        }
    }
    const QString folder = QStringLiteral("%1/photos-%2").arg(root).arg(count);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(originals[i % kDistinctPhotos]).constData(), QFile::encodeName(path).constData()))
            QFile::copy(originals[i % kDistinctPhotos], path);
    }
    return folder;
}

struct Result
{
    int items = 0;
    int alreadyListed = 0;
    int handOvers = 0;
    double seconds = 0;
    double cpu = 0;
};

// The files listed so far, as the main window keeps them: the walk leaves those out.
const std::shared_ptr<ListedFiles>& listedFiles()
{
    static const auto listed = std::make_shared<ListedFiles>();
    return listed;
}

// One intake thread over the folder, answered by a poller on this thread; the items stay in `list`.
Result addFolder(const QString& folder, QList<std::shared_ptr<FoundItemVBK>>& list)
{
    auto intake = ThreadAddItem::SetUp(FolderItem(folder));
    intake->Listed = listedFiles();

    Result result;
    ThreadPoller poller(10);
    QEventLoop loop;
    poller.Reason = [&](ThreadVBK&) {
        for (const std::shared_ptr<FoundItemVBK>& item : std::as_const(intake->FoundItems))
            listedFiles()->Add(item->IntakePath);
        list += intake->FoundItems;
        result.items += int(intake->FoundItems.size());
        intake->FoundItems.clear();
        ++result.handOvers;
        return true;
    };
    poller.AllEnded = [&] { loop.quit(); };
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    poller.Track(intake);
    intake->Run();
    loop.exec();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpu = cpuSeconds() - cpuStart;
    result.alreadyListed = int(intake->AlreadyListed.size());
    return result;
}

void report(const char* label, const Result& r, long residentBefore)
{
    std::printf(
        "%-12s %4d files %6.2f s %7.1f files/s (%7.1f per CPU-second) %3d hand-overs  peak %6.1f MB  kept %+5.1f MB\n",
        label, r.items, r.seconds, r.items / r.seconds, r.items / r.cpu, r.handOvers, megabytes(peakBytes()),
        megabytes(residentBytes() - residentBefore));
    std::fflush(stdout);
}

// For comparison: the same files imported at full size, one thumbnail each, on this thread.
void fullDecodeRate(const QString& folder, int count)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name).mid(0, count);
    const auto start = std::chrono::steady_clock::now();
    for (const QString& name : names) {
        FoundItemVBK item(folder + '/' + name);
        ExtensionGraphics::ScaleVBK(item.ImportedPicture, 64, 64, true, true, true, true);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-12s %4lld files %6.2f s %7.1f files/s (full-size decode and thumbnail, for comparison)\n",
        "full import", qlonglong(names.size()), seconds, names.size() / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MagickSetup::Initialize();
    std::printf("start: resident %.1f MB\n", megabytes(residentBytes()));
    QList<std::shared_ptr<FoundItemVBK>> list;
    if (argc > 1) {
        const long before = residentBytes();
        report(argv[1], addFolder(QString::fromLocal8Bit(argv[1]), list), before);
        return 0;
    }
    QTemporaryDir root;
    QStringList originals;
    for (int count : { 100, 200, 400 }) {
        const QString folder = makeFolder(root.path(), count, originals);
        const long before = residentBytes();
        QList<std::shared_ptr<FoundItemVBK>> rows;
        report(qPrintable(QStringLiteral("%1 photos").arg(count)), addFolder(folder, rows), before);
        list += rows; // every row stays, as in the window
    }
    {
        // Every file listed already: a look-up each, nothing read again.
        QList<std::shared_ptr<FoundItemVBK>> rows;
        const Result again = addFolder(root.path() + QStringLiteral("/photos-400"), rows);
        std::printf("400 again    %4d files %6.1f ms, %d listed already\n", again.items, again.seconds * 1000,
            again.alreadyListed);
    }
    fullDecodeRate(root.path() + "/photos-100", 20);
    std::printf("rows kept: %lld, resident %.1f MB\n", qlonglong(list.size()), megabytes(residentBytes()));
    return 0;
}
