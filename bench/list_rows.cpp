// Source list figures: adding rows in hand-overs of 100 with event processing between them, a full repaint at
// the top and at the end, select-all then removing the selected rows from the last to the first, one type-ahead
// key at 100,000 rows, and the heap taken per row. Beside them, the main window's set of the listed files (which
// keeps a file from being listed twice) at as many files: adding, one look-up, removing half, and its heap per file.
// With a folder argument it also saves a grab of each look.
#include "job/ListedFiles.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <malloc.h>

#include <cstdio>

namespace {
class BenchList : public SidebarListbox
{
public:
    using SidebarListbox::Event_KeyDown;
};

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void runSize(int rows)
{
    BenchList list;
    list.resize(195, 262);
    list.DefaultRowHeight(46);
    list.BackgroundStyle(2);
    list.SelectionType(1);
    list.SearchOnKeydown = true;
    list.show();
    QApplication::processEvents();
    const PictureVBKRef thumbnail = std::make_shared<PictureVBK>(Picture::New(32, 32), nullptr);

    const size_t heapBefore = heapInUse();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rows; i += 100) {
        for (int j = i; j < i + 100 && j < rows; ++j)
            list.AddRowSmartVBK(QString(), false, j, thumbnail, 0);
        QApplication::processEvents();
    }
    const double addMs = ms(timer);
    const double bytesPerRow = double(heapInUse() - heapBefore) / rows;

    QImage target(list.size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    auto repaint = [&] {
        QElapsedTimer t;
        t.start();
        list.render(&target);
        return ms(t);
    };
    const double topMs = repaint();
    list.ScrollPosition(rows - 5);
    const double endMs = repaint();

    timer.restart();
    list.Event_KeyDown(QStringLiteral("x"));
    const double keyMs = ms(timer);

    list.SelectAll();
    int changes = 0;
    list.On.Change = [&] { ++changes; };
    timer.restart();
    const int removing = rows / 2;
    for (int row = list.ListCount() - 1; row >= rows - removing; --row)
        if (list.Selected(row))
            list.RemoveRow(row);
    QApplication::processEvents();
    const double removeMs = ms(timer);

    std::printf("%7d rows: add %.1f ms, repaint top %.2f ms, end %.2f ms, type-ahead key %.2f ms, "
                "remove %d selected %.1f ms (%d Change), %.0f bytes per row\n",
        rows, addMs, topMs, endMs, keyMs, removing, removeMs, changes, bytesPerRow);
}

void runListedFiles(int files)
{
    // The paths as the source items hold them: the set shares their text.
    QStringList paths;
    paths.reserve(files);
    for (int i = 0; i < files; ++i)
        paths
            << QStringLiteral("/home/person/Pictures/2024/%1/IMG_%2.jpg").arg(i / 1000).arg(i, 6, 10, QLatin1Char('0'));
    ListedFiles listed;
    const size_t heapBefore = heapInUse();
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : std::as_const(paths))
        listed.Add(path);
    const double addMs = ms(timer);
    const double bytesPerFile = double(heapInUse() - heapBefore) / files;
    timer.restart();
    int found = 0;
    for (const QString& path : std::as_const(paths))
        found += listed.Contains(path) ? 1 : 0;
    const double lookUpNs = timer.nsecsElapsed() / double(files);
    timer.restart();
    listed.Remove(paths.mid(files / 2));
    const double removeMs = ms(timer);
    std::printf("%7d listed files: add %.1f ms, look-up %.0f ns (%d found), remove %d %.1f ms, %.0f bytes per file\n",
        files, addMs, lookUpNs, found, files - files / 2, removeMs, bytesPerFile);
}

void saveLooks(const QString& folder)
{
    for (int style = 0; style <= 6; ++style) {
        SidebarListbox list;
        list.resize(240, 200);
        list.DefaultRowHeight(style == 2 ? 46 : 24);
        list.BackgroundStyle(style);
        list.SelectionType(1);
        list.ShowGridLines(style == 3);
        list.show();
        list.activateWindow();
        list.setFocus();
        QApplication::processEvents();
        for (int i = 0; i < 6; ++i) {
            list.AddRowSmartVBK(QStringLiteral("Picture %1.jpg").arg(i + 1), i == 3, i, nullptr, 0);
            list.RowShowCount(i, i == 1);
            list.RowCountBoxValue(i, 12);
        }
        list.Selected(2, true);
        list.Selected(4, true);
        list.SetHighlightRow(5);
        QApplication::processEvents();
        list.grab().save(QStringLiteral("%1/list-style-%2.png").arg(folder).arg(style));
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    for (int rows : { 10000, 100000 })
        runSize(rows);
    for (int files : { 10000, 100000 })
        runListedFiles(files);
    if (argc > 1)
        saveLooks(QString::fromLocal8Bit(argv[1]));
    return 0;
}
