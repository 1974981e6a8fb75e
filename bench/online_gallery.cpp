// Pictures of the update-available, news-notice and unsupported-system windows and of the two bug report windows
// with sample content, each saved as a PNG into the folder given, for a look under Xvfb (run it again with
// QT_SCALE_FACTOR=2 for the 2x look). Not a test and not a benchmark. Uses a preference store of its own.
//
//   online_gallery OUTDIR

#include "bugreport/BugReporter.h"
#include "bugreport/ccBugReport.h"
#include "bugreport/wndBugReport.h"
#include "foundation/CorePreferences.h"
#include "online/wndSuggestUpgrade.h"
#include "online/wndUpdateAvailable.h"
#include "online/wndWebNotice.h"
#include "ui/controls/TextFieldUndo.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void save(QWidget* window, const QString& folder, const QString& name)
{
    window->show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + ".png");
    std::printf("%s %s\n", window->grab().save(path) ? "saved" : "failed to save", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir store;
    qputenv("TARNWICK_PREFS_DIR", store.path().toUtf8());
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: online_gallery OUTDIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    CorePreferences::Load();

    UpdateReply reply;
    reply.version = QStringLiteral("2.4.1");
    reply.downloadPath = QStringLiteral("https://example.com/downloads/Tarnwick2.tar.gz");
    reply.releaseNotes = QStringLiteral(
        "<h3>What's new in 2.4.1</h3><ul><li>Faster previews of large camera raw files.</li>"
        "<li>The rename step keeps the original file's date.</li><li>WebP output keeps the transparency.</li>"
        "<li>Fixes a crash when a GIF has no global palette.</li></ul>"
        "<p>See <a href=\"https://example.com/releasenotes\">the full release notes</a>.</p>");
    auto* update = new wndUpdateAvailable(reply);
    save(update, folder, QStringLiteral("wndUpdateAvailable"));
    auto* noNotes
        = new wndUpdateAvailable(UpdateReply { QStringLiteral("2.5"), {}, QStringLiteral("http://x"), {}, {} });
    save(noNotes, folder, QStringLiteral("wndUpdateAvailable-no-notes"));

    WebNotices::Notice notice;
    notice.UUID = 42;
    notice.message = QStringLiteral(
        "<h3>Tarnwick 2 is 20% off this week</h3><p>Tell a friend: until Sunday every licence costs less. "
        "<a href=\"https://example.com/store\">Visit the store</a>.</p>");
    save(new wndWebNotice(notice), folder, QStringLiteral("wndWebNotice"));

    save(new wndSuggestUpgrade(), folder, QStringLiteral("wndSuggestUpgrade"));

    auto* report = new wndBugReport;
    report->ctnReport->txtFeatureID->setText(QStringLiteral("12"));
    report->ctnReport->txtFeatureName->setText(QStringLiteral("Live preview"));
    report->ctnReport->ConfigureControls();
    save(report, folder, QStringLiteral("wndBugReport"));

    auto* crash = new wndCrashReport;
    crash->ctnReport->SetHeader(BugReporter::CrashedLastTimeHeader());
    crash->ctnReport->SetLeftButton(QStringLiteral("Ignore"));
    crash->ctnReport->HideFeatureFields();
    crash->ctnReport->SetCrashLog(QStringLiteral("Exception: OutOfMemoryException\nMessage: Could not allocate the "
                                                 "picture\n\n0 tarnwick2 ThreadProcessImage::Run\n1 libc.so.6 start"));
    crash->ctnReport->ConfigureControls();
    save(crash, folder, QStringLiteral("wndCrashReport"));

    // Closed and freed so that the release notes and notice pages leave the temporary folder with them.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    qDeleteAll(QApplication::topLevelWidgets());
    return 0;
}
