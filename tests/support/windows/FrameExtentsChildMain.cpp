// Two applications, one after the other, each on a connection of its own to the display in DISPLAY: each shows a
// window and must hear the frame the window manager tells it. Exits 0 when both did, else 10 + the application that
// did not (0 or 1).
#include "platform/WindowFrameExtents.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>

namespace {

bool hearsItsFrame(int argc, char** argv, const QDeadlineTimer& guard)
{
    QGuiApplication app(argc, argv);
    QWindow window;
    window.resize(200, 100);
    window.create();
    bool told = false;
    QObject context;
    WindowFrameExtents::WhenChanged(&window, &context, [&told] { told = true; });
    window.show();
    while (!told && !guard.hasExpired())
        app.processEvents(QEventLoop::WaitForMoreEvents, 100);
    return told && WindowFrameExtents::Of(&window).has_value();
}

} // namespace

int main(int argc, char** argv)
{
    // Only against a hang, one for both applications: the window manager tells the frame as soon as it has framed
    // the window.
    const QDeadlineTimer guard(TestSupport::kHangGuardMs);
    for (int round = 0; round < 2; ++round)
        if (!hearsItsFrame(argc, argv, guard))
            return 10 + round;
    return 0;
}
