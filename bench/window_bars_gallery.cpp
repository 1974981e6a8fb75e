// A window with the application's menu bar and a toolbar of every item kind, for a look under Xvfb. Not a test and
// not a benchmark. Usage: window_bars_gallery [output.png] — with a file name, saves the window's picture and quits.
#include "graphics/AppPictures.h"
#include "shell/ApplicationMenuHandlers.h"
#include "shell/menuMain.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/windows/CrossToolbarVBK.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ApplicationMenuHandlers::ApplicationAddMenuHandlers();
    WindowVBK window;
    window.setWindowTitle(QStringLiteral("Bars"));
    window.resize(520, 160);
    auto* content = new QLabel(QStringLiteral("Content starts here, at (12, 12)"), &window);
    content->setGeometry(12, 12, 400, 20);
    auto* icon = new ApplicationIconCanvas(&window);
    icon->setGeometry(12, 40, 64, 64);
    icon->open();
    menuMain::Instance().AttachTo(&window);

    auto* toolbar = new CrossToolbarVBK(&window);
    const PictureVBKRef picture = std::make_shared<PictureVBK>(picAppIcon(), picAppIcon2x());
    auto item = [&](const QString& id, const QString& caption, int style) {
        return std::make_shared<CrossToolbarItemVBK>(id, caption, QVariant(), picture, style, true, false);
    };
    toolbar->CreateToolbar(nullptr, QStringLiteral("gallery.R1"), false, false, 1, 2, true,
        { item("General", "General", 2), item("Update", "Software Update", 2), item("s", {}, 5),
            item("Push", "Save & Close", 0), item("f", {}, 6), item("Menu", "More", 3) });
    toolbar->SetButtonPushed(QStringLiteral("Update"), true);
    window.show();

    if (argc > 1) {
        const QString output = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(300, [&window, &application, output] {
            window.grab().save(output);
            application.quit();
        });
    }
    return application.exec();
}
