// The intake's message over many files that give no row: damaged photos of one folder (hard links of one file that
// is not a JPEG, as a card of an unsupported raw format gives) are dropped on the main window, then as many others
// of the folder while the message is open, so that the message grows by every name of the second drop. For each drop
// it prints the time until the intake is idle and the message tells every name, the processor time, and the longest
// event-loop gap (the main window held up).
//
//   intake_message [COUNT]        COUNT damaged photos in each drop, 40,000 unless given

#include "BenchMainWindow.h"

#include "mainwindow/wndMain.h"
#include "shell/MsgBoxWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QStringList makeDamaged(const QDir& folder, int count)
{
    QStringList paths;
    const QString first = folder.filePath(QStringLiteral("damaged000000.jpg"));
    QFile file(first);
    if (!file.open(QIODevice::WriteOnly) || file.write("this is not a JPEG") < 0)
        return paths;
    file.close();
    paths << first;
    for (int i = 1; i < count; ++i) {
        paths << folder.filePath(QStringLiteral("damaged%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(paths.last()).constData()) != 0)
            QFile::copy(first, paths.last());
    }
    return paths;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The open message whose header counts `count` files not added, or none.
bool messageCounts(int count)
{
    const QString header = QStringLiteral("%1 files could not be added.").arg(count);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<MsgBoxWindow*>(window); box && box->isVisible())
            for (const QObject* child : box->findChildren<QObject*>())
                if (child->property("text").toString().startsWith(header))
                    return true;
    return false;
}

void measure(wndMain& window, const char* how, const QStringList& paths, int told)
{
    BenchMainWindow::StallProbe probe;
    const double cpuStart = cpuSeconds();
    QElapsedTimer total;
    total.start();
    probe.Start();
    window.cvsPreview_DropObject(paths);
    probe.Tick();
    const bool shown = BenchMainWindow::WaitFor(
        [&] { return window.Intake().IsIdle() && !window.tmrThreadCheckAdd()->isActive() && messageCounts(told); },
        1800000);
    probe.Tick(); // the message told, in the last visit of the intake's timer
    probe.Stop();
    std::printf("%-36s %8.0f ms, processor %8.0f ms, longest event-loop gap %8.1f ms%s\n", how,
        total.nsecsElapsed() / 1e6, (cpuSeconds() - cpuStart) * 1000, probe.LongestMs(),
        shown ? "" : " (the message did not tell them all)");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const BenchMainWindow::TemporaryPreferences prefs;
    const QStringList args = QCoreApplication::arguments().mid(1);
    const int count = args.isEmpty() ? 40000 : args[0].toInt();

    QTemporaryDir temporary;
    const QStringList damaged = makeDamaged(QDir(temporary.path()), 2 * count);
    wndMain window;
    window.ConfigureControls();
    window.show();
    std::printf("%d damaged photos in each drop\n", count);
    measure(window, "the first drop, a new message", damaged.mid(0, count), count);
    measure(window, "the second, while the message is open", damaged.mid(count), 2 * count);
    return 0;
}
