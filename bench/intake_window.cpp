// The main window under a large drop: photos are added through the window's own intake paths while a 1 ms timer
// measures the longest gap of the event loop. The same photos are given three ways, each to a fresh window: as their
// folder, as a drop of one file:// address per photo (a file manager's Select All and drag) and one by one as a
// second launch hands them over; for each it prints the time until every row is listed, the processor time, how many
// batches the rows arrived in and the longest event-loop gap. Then the folder again (every file listed already), and
// a paint of the preview with a 24-megapixel picture at zoom 100% and at "Fit Within View".
//
//   intake_window [-n COUNT]        makes COUNT photos (640 x 480 JPEG, hard links of one), 2,000 unless given
//   intake_window FOLDER            adds the photos of that folder
//   intake_window FOLDER PNG        also saves a grab of the window with its list and preview

#include "BenchMainWindow.h"
#include "BenchPhotos.h"

#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wndMain.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/list/DragItem.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void makePhotos(const QDir& folder, int count)
{
    const QString first = folder.filePath(QStringLiteral("photo00000.jpg"));
    BenchPhotos::MakePhoto(640, 480)->Image().save(first, "JPG", 85);
    for (int i = 1; i < count; ++i) {
        const QString name = folder.filePath(QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) != 0)
            QFile::copy(first, name);
    }
}

double paintMs(wndMain& window, int repeats)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        window.cvsPreview()->grab();
    return timer.nsecsElapsed() / 1e6 / repeats;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<wndMain> newWindow()
{
    auto window = std::make_unique<wndMain>();
    window->ConfigureControls();
    window->show();
    return window;
}

// Gives the window its photos one way, from inside the event loop's stall probe, and waits until every row is listed.
void measure(wndMain& window, const char* how, const std::function<void()>& give)
{
    int batches = 0;
    int lastCount = window.lstFiles()->ListCount();
    BenchMainWindow::StallProbe probe;
    probe.OnTick = [&] {
        const int count = window.lstFiles()->ListCount();
        batches += count != lastCount ? 1 : 0;
        lastCount = count;
    };
    const double cpuStart = cpuSeconds();
    QElapsedTimer total;
    total.start();
    probe.Start();
    give();
    probe.Tick(); // the giving itself holds the event loop up too
    const bool busyShown = window.arwBusy() && !window.arwBusy()->isHidden();
    BenchMainWindow::WaitFor(
        [&] { return window.Intake().IsIdle() && !window.tmrThreadCheckAdd()->isActive(); }, 1800000);
    probe.Stop();
    std::printf("%-28s %6d rows %8.0f ms, processor %8.0f ms, %4d batches, busy wheel shown %s and hidden %s, "
                "longest event-loop gap %6.1f ms\n",
        how, window.lstFiles()->ListCount(), total.nsecsElapsed() / 1e6, (cpuSeconds() - cpuStart) * 1000, batches,
        busyShown ? "yes" : "no", window.arwBusy()->isHidden() ? "yes" : "no", probe.LongestMs());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const BenchMainWindow::TemporaryPreferences prefs;

    QStringList args = QCoreApplication::arguments().mid(1);
    int count = 2000;
    if (args.size() >= 2 && args[0] == QStringLiteral("-n")) {
        count = args[1].toInt();
        args = args.mid(2);
    }
    QTemporaryDir temporary;
    const QString folder = !args.isEmpty() ? args[0] : temporary.path();
    if (args.isEmpty())
        makePhotos(QDir(folder), count);
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        paths << QDir(folder).filePath(name);

    const auto owned = newWindow();
    wndMain& window = *owned;
    measure(window, "the folder", [&] { window.cvsPreview_DropObject({ folder }); });
    // Every file is listed already: a look-up each, nothing read again.
    measure(window, "the same folder again", [&] { window.cvsPreview_DropObject({ folder }); });

    {
        const auto byDrop = newWindow();
        // What a file manager's drag carries: one file:// address a photo, read back by the drop as the list reads it.
        QList<QUrl> urls;
        for (const QString& path : std::as_const(paths))
            urls << QUrl::fromLocalFile(path);
        QMimeData dragged;
        dragged.setUrls(urls);
        measure(*byDrop, "file:// addresses dropped", [&] {
            QElapsedTimer part;
            part.start();
            QList<FolderItem> items;
            for (const QUrl& url : dragged.urls())
                if (url.isLocalFile())
                    items << FolderItem(url.toLocalFile());
            const double readMs = part.nsecsElapsed() / 1e6;
            part.restart();
            DragItem drag(items, 0, 0);
            byDrop->lstFiles_DropObject(drag);
            std::printf("  (the drop: %.1f ms to read the addresses, %.1f ms in the window's handler)\n", readMs,
                part.nsecsElapsed() / 1e6);
        });
    }
    {
        const auto byLaunch = newWindow();
        measure(*byLaunch, "handed over one by one", [&] {
            QElapsedTimer part;
            part.start();
            for (const QString& path : std::as_const(paths))
                byLaunch->AddNewItem(FolderItem(path));
            std::printf("  (the hand-over: %.1f ms in the window)\n", part.nsecsElapsed() / 1e6);
        });
    }
    window.lstFiles()->ListIndex(0);
    BenchMainWindow::WaitFor([&] { return !window.Preview().xPreviewThread(); }, 60000);
    if (args.size() > 1)
        window.grab().save(args[1]);
    window.cvsPreview()->ComposedImage(BenchPhotos::MakePhoto(6000, 4000));
    window.sldZoom()->Value(100);
    paintMs(window, 1); // a picture set without a render is made ready for the screen at its first paint
    std::printf("preview paint, 24 MP at zoom 100%%: %.2f ms\n", paintMs(window, 20));
    window.btnFitWithinView_Action(0, 0);
    std::printf("preview paint, 24 MP fitted (zoom %d%%): %.2f ms\n", window.sldZoom()->Value(), paintMs(window, 20));
    return 0;
}
