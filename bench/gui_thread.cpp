// The main window's own thread at work, where every stall is one the user sees.
//
// Rows whose files have gone: 2,000 rows of a folder of 20,000 entries, whose photos are then deleted (looking one
// of them up searches the whole folder for it). Prints the longest paint of the list while it scrolls through every
// row, and the time Start Processing spends handing the rows over. Beside each, what the same step costs when it
// looks the files up on this thread, as paints and Start Processing did before.
//
// Live-preview edits of a 24-megapixel photo: five edits, each from the edit to the painted result. Prints the
// longest event-loop stall of each edit, and what converting the picture for the screen costs on this thread, as
// the first paint of every new picture did before.
//
//   gui_thread

#include "BenchMainWindow.h"
#include "BenchPhotos.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "mainwindow/wndMain.h"
#include "run/wndProgress.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 2000;
constexpr int kEntries = 20000;
constexpr int kEdits = 5;

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool intakeDone(const wndMain& window)
{
    return window.Intake().IsIdle() && !window.tmrThreadCheckAdd()->isActive();
}

std::vector<std::shared_ptr<FoundItemVBK>> rowsOf(wndMain& window)
{
    std::vector<std::shared_ptr<FoundItemVBK>> rows;
    for (int row = 0; row < window.lstFiles()->ListCount(); ++row)
        rows.push_back(SourceRow::Item(window.lstFiles()->RowTag(row)));
    return rows;
}

void goneRows(wndMain& window, const QDir& folder)
{
    const QString first = folder.filePath(QStringLiteral("photo0000.png"));
    QImage(8, 8, QImage::Format_RGB32).save(first, "PNG");
    for (int i = 1; i < kRows; ++i)
        QFile::copy(first, folder.filePath(QStringLiteral("photo%1.png").arg(i, 4, 10, QLatin1Char('0'))));
    window.AddNewItem(FolderItem(folder.path()));
    BenchMainWindow::WaitFor([&] { return intakeDone(window); }, 600000);
    for (int i = 0; i < kRows; ++i)
        QFile::remove(folder.filePath(QStringLiteral("photo%1.png").arg(i, 4, 10, QLatin1Char('0'))));
    for (int i = 0; i < kEntries; ++i)
        QFile(folder.filePath(QStringLiteral("other%1.txt").arg(i, 5, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);

    SidebarListbox* list = window.lstFiles();
    const int page = std::max(1, list->VisibleRowCountVBK());
    std::vector<double> paints;
    for (int row = 0; row < list->ListCount(); row += page) {
        list->ScrollPosition(row);
        QElapsedTimer paint;
        paint.start();
        list->repaint();
        paints.push_back(msSince(paint));
        QCoreApplication::processEvents();
    }
    std::sort(paints.begin(), paints.end());
    const std::vector<std::shared_ptr<FoundItemVBK>> rows = rowsOf(window);
    QElapsedTimer lookUp;
    lookUp.start();
    for (int row = 0; row < page; ++row) {
        rows[size_t(row)]->Item->GetFileDisplayName();
        rows[size_t(row)]->GetEnglishImageType();
    }
    std::printf("list of %d rows whose files are gone, %d entries in their folder, %d rows a page\n", int(rows.size()),
        int(QDir(folder).count()) - 2, page);
    std::printf("  paints: median %.2f ms, longest %.2f ms (looking a page's files up on this thread: %.0f ms)\n",
        paints[paints.size() / 2], paints.back(), msSince(lookUp));

    QElapsedTimer handOver;
    handOver.start();
    const wndProgress::Sources sources = wndProgress::SourcesOf(rows);
    const double handOverMs = msSince(handOver);
    QElapsedTimer resolve;
    resolve.start();
    for (const std::shared_ptr<SmartFolderItemVBK>& source : sources)
        source->GetFile();
    std::printf("  Start Processing hands the rows over in %.2f ms (looking their files up on this thread: %.0f ms)\n",
        handOverMs, msSince(resolve));
    list->DeleteAllRows();
}

void previewEdits(wndMain& window, const QDir& folder)
{
    const QString photo = folder.filePath(QStringLiteral("photo-24mp.jpg"));
    BenchPhotos::MakePhoto(6000, 4000)->Image().save(photo, "JPG", 90);
    window.AddNewItem(FolderItem(photo));
    BenchMainWindow::WaitFor([&] { return intakeDone(window); }, 600000);
    window.chkLivePreview()->Value(true);
    window.lstFiles()->ListIndex(0);
    const auto rendered
        = [&] { return !window.Preview().xPreviewThread() && !window.tmrThreadCheckPreview()->isActive(); };
    BenchMainWindow::WaitFor(rendered, 600000);

    BenchMainWindow::StallProbe probe;
    std::printf("live-preview edits of a 24-megapixel photo, longest event-loop stall of each:");
    for (int i = 0; i < kEdits; ++i) {
        probe.Start();
        window.chkFlipHorizontal()->setChecked(!window.chkFlipHorizontal()->isChecked());
        probe.Tick();
        BenchMainWindow::WaitFor(rendered, 600000);
        // The hand-over asks for a paint; the stall of that paint counts too.
        probe.Tick();
        window.cvsPreview()->repaint();
        probe.Tick();
        probe.Stop();
        std::printf(" %.1f", probe.LongestMs());
    }
    std::printf(" ms\n");

    const PictureRef composed = window.cvsPreview()->ComposedImage();
    QElapsedTimer convert;
    convert.start();
    Picture::FromImage(composed->ToARGB().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    std::printf("  (converting the picture on this thread: %.0f ms)\n", msSince(convert));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const BenchMainWindow::TemporaryPreferences prefs;

    wndMain window;
    window.ConfigureControls();
    window.show();
    QTemporaryDir rows;
    goneRows(window, QDir(rows.path()));
    QTemporaryDir photos;
    previewEdits(window, QDir(photos.path()));
    return 0;
}
