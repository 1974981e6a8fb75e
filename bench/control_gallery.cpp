// Shows every drawn control in its states in one window, for a look under Xvfb. Not a test and not a benchmark.
// Usage: control_gallery [output.png] — with a file name, saves the window's picture there and quits.
#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/ui/WindowActivity.h"
#include "ui/controls/AlertCanvas.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/TexturedButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"
#include "ui/controls/UtilityButtonBar.h"

#include <QApplication>
#include <QTimer>

namespace {

// Builds one control on `parent`, which owns it through Qt's parent-child rule, so callers use the
// pointer only for further settings and never delete it. Those settings all come after open().
template <typename T> T* place(QWidget* parent, int x, int y, int w, int h)
{
    auto* control = new T(parent);
    control->setGeometry(x, y, w, h);
    control->open();
    // Feeds back the bounds the control itself reports, not x, y, w and h, so a size or place
    // changed during open() is kept.
    control->setGeometry(control->x(), control->y(), control->width(), control->height());
    return control;
}

void dark(QWidget* panel)
{
    // A plain child widget does not paint its own ground; with auto-fill on, Qt fills it with the
    // palette's Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0x222222));
    panel->setPalette(palette);
}

// One row of controls; inactive rows draw every control's inactive look.
QWidget* row(QWidget* window, int y, bool inactive, bool disabled)
{
    auto* panel = new QWidget(window);
    panel->setGeometry(0, y, 760, 150);
    // The activity check in main looks for this property by name, so the two strings must match.
    // Set once on the panel, it covers every control beneath.
    panel->setProperty("inactive", inactive);
    auto* strip = new QWidget(panel);
    strip->setGeometry(0, 0, 760, 40);
    dark(strip);
    // `disabled` really disables only the dial and the trash button; here and on the slider it
    // just picks another value.
    place<DarkSwitch>(strip, 10, 12, 37, 16)->Value(!disabled);
    auto* slider = place<DarkSliderVBK>(strip, 60, 14, 116, 13);
    slider->Maximum(200);
    slider->Value(disabled ? 30 : 100);
    for (int i = 0; i < 2; ++i) {
        auto* button = place<TexturedButtonVBK>(strip, 190 + i * 110, 10, 100, 19);
        button->DarkButton(true);
        button->Caption(i ? "Fit Within View" : "Actual Size");
        // The second button is drawn pressed in both rows that are not inactive, the disabled one
        // included.
        button->DrawPressed(i == 1 && !inactive);
    }
    // A child of the panel, not of the strip, though it lies partly over it: the strip was created
    // earlier, so this later sibling is stacked on top.
    auto* light = place<TexturedButtonVBK>(panel, 420, 8, 110, 23);
    light->Caption("Light button");
    auto* dial = place<DialControl>(strip, 530, 7, 26, 26);
    dial->Angle(60);
    dial->setEnabled(!disabled);
    auto* well = place<CanvasColorPicker>(strip, 570, 10, 20, 20);
    well->ThisColor(Color(0x3A7BE0));
    place<CanvasColorPicker>(strip, 600, 10, 20, 20);
    place<AlertCanvas>(strip, 640, 12, 16, 16);
    place<ApplicationIconCanvas>(panel, 680, 45, 64, 64);

    const char* pages[] = { "Layout", "Format", "Crop", "Color", "Effects", "Other" };
    for (int i = 0; i < 6; ++i) {
        auto* bevel = place<CustomBevelButtonVBK>(panel, 10 + i * 60, 48, 60, 24);
        bevel->Caption(pages[i]);
        bevel->HasBottomBorder(true);
        // The six tabs abut, from x = 10 to 370; each draws the line to its right-hand neighbour,
        // and the last (i = 5) has none.
        bevel->HasRightBorder(i < 5);
        bevel->Value(i == 0);
    }
    auto* add = place<ModernSidebarButtonVBK>(panel, 380, 40, 39, 38);
    add->BoxOffset(1);
    add->Icon = std::make_shared<PictureVBK>(picModernSidebarAdd(), picModernSidebarAdd2x());
    auto* trash = place<ModernSidebarButtonVBK>(panel, 419, 40, 39, 38);
    trash->BoxOffset(1);
    trash->Icon = std::make_shared<PictureVBK>(picModernSidebarTrash(), picModernSidebarTrash2x());
    trash->setEnabled(!disabled);
    place<ModernSidebarButtonVBK>(panel, 458, 40, 117, 38);

    // Three pieces laid edge to edge: 10 + 324 = 334 and 334 + 106 = 440.
    place<ToolbandVBK>(panel, 10, 90, 324, 49);
    auto* start = place<ToolbandVBK>(panel, 334, 90, 106, 49);
    start->Caption("Start Processing");
    start->TextFont("SmallSystem");
    start->TextSize(10);
    start->DrawTextBevel(true);
    start->TextColor(Color(0x2E2E2E));
    start->TextColorBevel(Color(0xA5A5A5));
    start->TextColorDisabled(Color(0x454545));
    start->BoxOffset(2);
    start->Icon = std::make_shared<PictureVBK>(picToolbandPlay(), picToolbandPlay2x());
    // Made from Icon, so Icon must be assigned first.
    start->IconDisabled = start->Icon->MakeDisabledVBK(2);
    place<ToolbandVBK>(panel, 440, 90, 24, 49);

    auto* segment = place<UtilityButtonBar>(panel, 480, 90, 120, 22);
    segment->IsButton = true;
    segment->IsPopupButton = true;
    segment->Caption("Pop-up");
    segment->HasRightBorder = segment->HasBottomBorder = true;
    segment->BorderColor = Color(0xA0A0A0);
    auto* grip = place<UtilityButtonBar>(panel, 600, 90, 22, 22);
    grip->IsResizerHandle = true;
    grip->HasBottomBorder = true;
    grip->BorderColor = Color(0xA0A0A0);
    return panel;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Rows marked inactive show the inactive look whatever the window system says.
    const ScopedWindowActivity activity([](const QWidget* control) {
        // Climbs from the control itself to the window. An unset property reads as false, so the
        // climb goes on: a switch in the second row passes its strip, reaches the marked panel and
        // counts as inactive, while the preview finds no mark and counts as active.
        for (const QWidget* w = control; w; w = w->parentWidget())
            if (w->property("inactive").toBool())
                return false;
        return true;
    });
    QWidget window;
    window.setWindowTitle("Drawn controls");
    window.resize(760, 560);
    // Each row is 150 high, so the three end at 450, just above the preview at 455.
    row(&window, 0, false, false);
    row(&window, 150, true, false);
    row(&window, 300, false, true);
    auto* preview = place<MainPreviewVBK>(&window, 10, 455, 300, 100);
    preview->HolderDropHere = std::make_shared<PictureVBK>(imgDropImagesHere(), imgDropImagesHere2x());
    // The captured pointer is also the sender, so the connection ends with the control and the
    // handler cannot outlive it.
    QObject::connect(preview, &CanvasVBK::Paint, [preview](Graphics& g) {
        ExtensionGraphics::DrawPictureVBK(g, preview->HolderDropHere.get(), 50, -10, preview->BackingScale());
    });
    window.show();
    if (argc > 1) {
        const QString file = QString::fromLocal8Bit(argv[1]);
        // The delay lets the event loop show and paint the window first. `file` is captured by
        // value because it is gone when the timer fires; `window` and `app` last until exec()
        // returns.
        QTimer::singleShot(300, [&window, &app, file] {
            window.grab().save(file);
            app.quit();
        });
    }
    return app.exec();
}
