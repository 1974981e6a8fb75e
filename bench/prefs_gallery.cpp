// Saves a picture of every page of the first-run setup and every pane of the Preferences window, for a look under
// Xvfb. Not a test and not a benchmark. Usage: prefs_gallery <output folder>. Uses a preference store of its own.
#include "foundation/CorePreferences.h"
#include "prefs/ccDebugSettings.h"
#include "prefs/ShowPreferencesWindow.h"
#include "prefs/SmoothResizeMBS.h"
#include "prefs/wndPreferences.h"
#include "setup/wndInitialSetup.h"
#include "ui/windows/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void save(QWidget* window, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    const QString out = folder + '/' + name + ".png";
    std::printf("%s %s\n", window->grab().save(out) ? "saved" : "failed to save", qPrintable(out));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir store;
    qputenv("TARNWICK_PREFS_DIR", store.path().toUtf8());
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    CorePreferences::Load();
    CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), true);
    const ScopedResizeDuration instant(0);

    wndInitialSetup setup;
    setup.ConfigureControls();
    setup.show();
    for (int step = 0; step < 3; ++step) {
        setup.ChangePane(step);
        save(&setup, folder, QStringLiteral("setup-step%1").arg(step));
    }

    PreferencesWindow::ShowPreferencesWindow(false);
    auto* prefs = qobject_cast<wndPreferences*>(WindowRegistry::Window(0));
    const char* panes[] = { "general", "softwareupdate", "debug" };
    for (int pane = 0; pane < 3; ++pane) {
        prefs->ChangeTitle(pane, false, false);
        save(prefs, folder, QStringLiteral("prefs-%1").arg(QString::fromLatin1(panes[pane])));
    }
    QTabWidget* tabs = prefs->ccDebugSettings1()->tabAdvanced();
    for (int tab = 1; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        save(prefs, folder, QStringLiteral("prefs-debug-tab%1").arg(tab));
    }
    return 0;
}
