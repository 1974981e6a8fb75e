// The main window under a large drop: a folder of 2,000 photos is added through the window's own intake path while
// a 1 ms timer measures the longest gap of the event loop; it prints the longest stall, how many batches the rows
// arrived in and how long the whole intake took. Then it times a paint of the preview with a 24-megapixel picture
// at zoom 100% and at "Fit Within View".
//
//   intake_window            makes the photos (640 x 480 JPEG) in a temporary folder
//   intake_window FOLDER     adds that folder
//   intake_window FOLDER PNG also saves a grab of the window with its list and preview

#include "BenchMainWindow.h"
#include "BenchPhotos.h"

#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wndMain.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

void makePhotos(const QDir& folder, int count)
{
    const QString first = folder.filePath(QStringLiteral("photo0000.jpg"));
    BenchPhotos::MakePhoto(640, 480)->Image().save(first, "JPG", 85);
    for (int i = 1; i < count; ++i)
        QFile::copy(first, folder.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
}

double paintMs(wndMain& window, int repeats)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        window.cvsPreview()->grab();
    return timer.nsecsElapsed() / 1e6 / repeats;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const BenchMainWindow::TemporaryPreferences prefs;

    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    if (argc <= 1)
        makePhotos(QDir(folder), 2000);

    wndMain window;
    window.ConfigureControls();
    window.show();

    int batches = 0;
    int lastCount = 0;
    BenchMainWindow::StallProbe probe;
    probe.OnTick = [&] {
        const int count = window.lstFiles()->ListCount();
        batches += count != lastCount ? 1 : 0;
        lastCount = count;
    };

    QElapsedTimer total;
    total.start();
    probe.Start();
    window.cvsPreview_DropObject({ folder });
    const bool busyShown = window.arwBusy() && !window.arwBusy()->isHidden();
    BenchMainWindow::WaitFor(
        [&] { return window.Intake().IsIdle() && !window.tmrThreadCheckAdd()->isActive(); }, 600000);
    probe.Stop();
    std::printf("intake of %d rows: %.0f ms, %d batches, busy wheel shown %s and hidden %s, longest event-loop gap "
                "%.1f ms\n",
        window.lstFiles()->ListCount(), total.nsecsElapsed() / 1e6, batches, busyShown ? "yes" : "no",
        window.arwBusy()->isHidden() ? "yes" : "no", probe.LongestMs());

    // Every file is listed already: a look-up each, nothing read again.
    total.restart();
    window.cvsPreview_DropObject({ folder });
    BenchMainWindow::WaitFor([&] { return window.Intake().IsIdle(); }, 600000);
    std::printf(
        "the same folder again: %d rows, %.0f ms\n", window.lstFiles()->ListCount(), total.nsecsElapsed() / 1e6);

    window.lstFiles()->ListIndex(0);
    BenchMainWindow::WaitFor([&] { return !window.Preview().xPreviewThread(); }, 60000);
    if (argc > 2)
        window.grab().save(QString::fromLocal8Bit(argv[2]));
    window.cvsPreview()->ComposedImage(BenchPhotos::MakePhoto(6000, 4000));
    window.sldZoom()->Value(100);
    paintMs(window, 1); // a picture set without a render is made ready for the screen at its first paint
    std::printf("preview paint, 24 MP at zoom 100%%: %.2f ms\n", paintMs(window, 20));
    window.btnFitWithinView_Action(0, 0);
    std::printf("preview paint, 24 MP fitted (zoom %d%%): %.2f ms\n", window.sldZoom()->Value(), paintMs(window, 20));
    return 0;
}
