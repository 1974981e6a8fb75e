/*
 * Two small canvas controls are checked here through real paint, mouse and drop events. The colour
 * well is driven by presses and releases, with a scoped runner answering in place of the colour
 * dialog, and its look is read back from grabbed pixels. The preview is checked for its dark
 * ground, its repaint after an image assignment and the paths it passes on from a drop.
 */
#include "ControlFixture.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/windows/ColorChooser.h"

#include <QSignalSpy>
#include <QTest>

using GuiTestKit::Grab;
using GuiTestKit::PixelIs;

namespace {

using ColorWellTest = ControlFixture;

TEST_F(ColorWellTest, ColorChangedCountsAndThePickerPrompt)
{
    CanvasColorPicker well;
    well.resize(20, 20);
    QSignalSpy changed(&well, &CanvasColorPicker::ColorChanged);
    well.ThisColor(Color(0x123456));
    // One colour assignment signals twice and also turns HasColor on. Setting the flag alone
    // signals once, even though it is already true.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(well.HasColor());
    changed.clear();
    well.HasColor(true);
    EXPECT_EQ(changed.count(), 1);

    QStringList prompts;
    std::optional<QColor> answer = QColor(0x00FF00);
    // The runner holds answer by reference, so the reset further down changes what the next prompt
    // returns.
    const ColorChooser::ScopedRunner chooser([&](const QColor&, const QString& prompt, QWidget*) {
        prompts << prompt;
        return answer;
    });
    changed.clear();
    Press(&well, 5, 5);
    Release(&well, 20, 20); // the edge counts as inside, but picking is off
    EXPECT_TRUE(prompts.isEmpty());
    well.AllowPicking = true;
    Press(&well, 5, 5);
    // On a well 20 wide, x = 21 is past the inclusive edge, so this release cancels the pick,
    // while the one at 20, 20 completes it.
    Release(&well, 21, 5);
    EXPECT_TRUE(prompts.isEmpty());
    Press(&well, 5, 5);
    Release(&well, 20, 20);
    EXPECT_EQ(prompts, QStringList({ "Choose the  color" }));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(well.ThisColor(), Color(0x00FF00));
    // An empty answer means that no colour was chosen: the well must then stay silent.
    answer.reset();
    changed.clear();
    well.PickColor();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ColorWellTest, DiscStrokeAndInactiveRing)
{
    CanvasColorPicker well;
    well.resize(20, 20);
    QImage image = Grab(&well);
    EXPECT_TRUE(PixelIs(image, { 10, 10 }, QColor(0xFF0000))) << "no colour: the red stroke";
    EXPECT_TRUE(PixelIs(image, { 10, 3 }, CanvasColorPicker::DarkBevelColor.ToQColor()));
    well.ThisColor(Color(0x00FF00));
    EXPECT_TRUE(PixelIs(Grab(&well), { 10, 10 }, QColor(0x00FF00)));
    // The well still holds green, but an inactive one paints its disc in the bevel colour.
    active = false;
    EXPECT_TRUE(PixelIs(Grab(&well), { 10, 10 }, CanvasColorPicker::DarkBevelColor.ToQColor()));
}

using PreviewTest = ControlFixture;

TEST_F(PreviewTest, DarkGroundRedrawsAndDrops)
{
    MainPreviewVBK preview;
    preview.resize(50, 40);
    QImage image = Grab(&preview);
    EXPECT_TRUE(PixelIs(image, { 0, 0 }, QColor(0x3A3A3A)));
    EXPECT_TRUE(PixelIs(image, { 49, 39 }, QColor(0x3A3A3A)));

    GuiTestKit::ShowAndWait(&preview);
    int paints = 0;
    QObject::connect(&preview, &CanvasVBK::Paint, [&](Graphics&) { ++paints; });
    QCoreApplication::processEvents();
    // Paints left over from showing the window are processed first and the count is cleared, so a
    // later paint can be put down to the assignment.
    paints = 0;
    preview.ComposedImage(nullptr);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return paints > 0; })) << "assigning none still redraws";

    QStringList dropped;
    QObject::connect(&preview, &MainPreviewVBK::DropObject, [&](const QStringList& paths) { dropped = paths; });
    EXPECT_TRUE(GuiTestKit::DropFiles(&preview, QPoint(5, 5), { "/tmp/a b.png", "/tmp/c.jpg" }));
    EXPECT_EQ(dropped, QStringList({ "/tmp/a b.png", "/tmp/c.jpg" }));
}

} // namespace
