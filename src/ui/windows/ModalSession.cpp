#include "ui/windows/ModalSession.h"

#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace ModalSession {

namespace {

Seam<Runner>& modalRunnerSeam()
{
    static Seam<Runner> seam;
    return seam;
}

// Ends the loop when the watched window is hidden (closing hides it) or goes away. Minimising sends a Hide event
// too, but the window stays visible to the toolkit: the person will come back to it, so the session goes on.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget* window, QEventLoop& loop)
        : m_window(window)
        , m_loop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !m_window->isVisible())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    QEventLoop& m_loop;
};

} // namespace

void RunEventLoop(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The watcher leaves the window's filters by itself when it goes (Qt keeps filters as weak references).
    loop.exec(QEventLoop::DialogExec);
}

void Run(QWidget* window, Kind kind)
{
    if (const Runner current = modalRunnerSeam().Get())
        current(window, kind);
    else
        RunEventLoop(window);
}

ScopedRunner::ScopedRunner(Runner runner)
    : Scoped(modalRunnerSeam(), std::move(runner))
{
}

} // namespace ModalSession
