#include "WaylandSession.h"

#include "support/TestSupport.h"

#include <QSizeF>
#include <QString>

#include <chrono>
#include <cstdio>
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

int ApplicationEnd::Arm(int result)
{
    if (!Compositor())
        return result;
    // An application ends within milliseconds.
    const std::chrono::milliseconds bound(10000 * boundScale());
    m_watch = std::thread([this, result, bound] {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_for(lock, bound, [this] { return m_ended; }))
            return;
        std::fprintf(stderr,
            "test main: the application did not end within %lld s of the last case (Qt's Wayland connection hung at "
            "its end); the process ends with the cases' result\n",
            static_cast<long long>(bound.count() / 1000));
        g_compositor.reset();
        RemoveTree(sandboxRoot());
        std::_Exit(result);
    });
    return result;
}

ApplicationEnd::~ApplicationEnd()
{
    if (!m_watch.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_one();
    m_watch.join();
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
