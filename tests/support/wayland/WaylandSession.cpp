#include "WaylandSession.h"

#include <QSizeF>
#include <QString>

#include <cstdlib>
#include <memory>
#include <string>

namespace TestSupport {

namespace {

// The process's own compositor, as long as the process lives: its windows are on it until the end. One that did not
// start is kept for its reason.
std::unique_ptr<Weston> g_compositor;

} // namespace

// weston, headless, on an output of 1024 x 600 points with its panel, as a small laptop screen has one: at a
// QT_SCALE_FACTOR the output has as many more pixels, so that the windows have the room they have at 1x while the
// compositor's bounds, its panel's height among them, come in pixels that are not a whole number of points.
void StartCompositor()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "wayland")
        return;
    Weston::Options options;
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1;
    if (scale > 0)
        options.output = (QSizeF(options.output) * scale).toSize();
    g_compositor = std::make_unique<Weston>(options);
    if (g_compositor->Ready())
        setenv("WAYLAND_DISPLAY", g_compositor->Socket().toLocal8Bit().constData(), 1);
    else
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

Weston* Compositor()
{
    return g_compositor && g_compositor->Ready() ? g_compositor.get() : nullptr;
}

// A failure or a skip reported here is the case's own, and keeps its body from running.
void CompositorGuard::OnTestStart(const ::testing::TestInfo&)
{
    if (!g_compositor || g_compositor->Ready())
        return;
    const std::string reason = "no Wayland compositor: " + g_compositor->Failure().toStdString();
    if (g_compositor->Missing())
        GTEST_SKIP() << reason;
    GTEST_FAIL() << reason;
}

} // namespace TestSupport
