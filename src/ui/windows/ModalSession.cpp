#include "ui/windows/ModalSession.h"

#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace ModalSession {

namespace {

Runner& runner()
{
    static Runner current;
    return current;
}

// Ends the loop when the watched window is hidden (closing hides it) or goes away.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget* window, QEventLoop& loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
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
    if (const Runner current = runner())
        current(window, kind);
    else
        RunEventLoop(window);
}

Runner SetRunner(Runner replacement)
{
    Runner old = std::move(runner());
    runner() = std::move(replacement);
    return old;
}

} // namespace ModalSession
