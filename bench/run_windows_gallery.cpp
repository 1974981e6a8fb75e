// Pictures of the run windows as a user meets them: the progress sheet in the middle of a run, both questions and an
// error log, each saved as a PNG into the folder given.
//
//   run_windows_gallery OUTDIR

#include "run/wndErrors.h"
#include "run/wndProgress.h"
#include "run/wndThreadReadError.h"
#include "run/wndThreadSameNameError.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

namespace {

void save(QWidget* window, const QString& folder, const QString& name)
{
    window->show();
    // Long enough for the window to be mapped and every control painted once.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const QString path = QDir(folder).filePath(name + ".png");
    window->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_windows_gallery OUTDIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // The sheet as a status hand-over leaves it; no worker runs.
    auto* sheet = new wndProgress();
    sheet->lblMessage()->setText("Processing image... holiday-0042.jpg");
    sheet->lblStatus()->setText("Images processed: 42 of 120");
    sheet->progStatus()->setMaximum(100);
    sheet->progStatus()->setValue(35);
    sheet->lblTimeSpent()->setText("00:00:21");
    sheet->lblTimeRemaining()->setText("00:00:39");
    sheet->lblTimeSpent()->show();
    sheet->lblTimeRemaining()->show();
    save(sheet, folder, "wndProgress");

    auto* sameName = new wndThreadSameNameError();
    sameName->lblBigInfo()->setText("It appears the file \"holiday-0042.png\" already exists at the destination. "
                                    "What would you like to do?");
    save(sameName, folder, "wndThreadSameNameError");

    auto* readError = new wndThreadReadError();
    readError->lblBigInfo()->setText("The file \"scan-17.tif\" could not be read.");
    save(readError, folder, "wndThreadReadError");

    auto* log = new wndErrors();
    log->AddErrors({ "Source file \"gone.png\" could not be found!", "Skipped \"c.png\" as it exists at destination.",
        "Failed to load file: /home/user/Pictures/broken.png",
        "Halted as file \"e.png\" as it exists at destination." });
    save(log, folder, "wndErrors");

    for (RunDecisionDialog* dialog :
        { static_cast<RunDecisionDialog*>(sameName), static_cast<RunDecisionDialog*>(readError) })
        dialog->AllowClose = true;
    QApplication::closeAllWindows();
    return 0;
}
