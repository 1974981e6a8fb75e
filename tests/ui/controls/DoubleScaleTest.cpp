#include "support/gui/GuiTestKit.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The window tests run twice, the second time (Suite.Case@2x) with QT_SCALE_FACTOR=2 from CTest: a window shown then
// has two device pixels to a unit, and a grab of it twice its size in pixels. Were the scale lost on the way (the
// variable dropped, or not taken by the toolkit), the @2x cases would quietly run at 1x; this case fails instead. It
// runs at the fractional scales too (Suite.Case@1.5x ...), which the toolkit must take unrounded.
TEST(DoubleScale, AWindowSeesTheScaleFactorItRunsAt)
{
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    const double scale = asked.isEmpty() ? 1 : asked.toDouble();
    QWidget window;
    window.resize(40, 30);
    GuiTestKit::ShowAndWait(&window);
    EXPECT_EQ(window.devicePixelRatio(), scale) << "QT_SCALE_FACTOR=" << asked.constData();
    const QImage grab = GuiTestKit::Grab(&window);
    // Qt rounds a size of a fractional number of pixels to the nearest. The size is the one the window was given: on
    // Wayland, Qt 6.4 rounds its decoration's margins to whole points at such a scale, and the window's content comes
    // out a point larger or smaller than asked.
    EXPECT_EQ(grab.width(), int(std::lround(window.width() * scale)));
    EXPECT_EQ(grab.height(), int(std::lround(window.height() * scale)));
}

} // namespace
