#include "ui/windows/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace WindowRegistry {

namespace {

struct Entry
{
    QPointer<QWidget> window;
    int handle = 0;
    int frame = 0;
};

std::vector<Entry>& entries()
{
    // Process-wide: the toolkit's own list of top-level widgets is process-wide too, and this one only orders it.
    static std::vector<Entry> list;
    // A window deleted without unregistering (it cannot, when destroyed as a plain QWidget) drops out here.
    std::erase_if(list, [](const Entry& e) { return e.window.isNull(); });
    return list;
}

// Process-wide, as the list: a handle is never given twice in the run, so a stale one finds nothing.
int g_lastHandle = 0;

std::vector<Entry>::iterator find(const QWidget* window)
{
    auto& list = entries();
    return std::find_if(list.begin(), list.end(), [window](const Entry& e) { return e.window == window; });
}

// A press or a key brings the window it goes to to the front before any control of it has it. A menu or another
// pop-up is no registered window: the window that opened it stays in front.
class InputWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            if (watched->isWidgetType())
                Activated(static_cast<QWidget*>(watched)->window());
            return false;
        default:
            return false;
        }
    }
};

void watchInput()
{
    // The application's for the rest of its life, as the windows it orders.
    static QPointer<InputWatch> watch;
    if (watch || !qApp)
        return;
    watch = new InputWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace

int Register(QWidget* window, int frame)
{
    if (!window)
        return 0;
    watchInput();
    if (auto it = find(window); it != entries().end())
        return it->handle;
    entries().insert(entries().begin(), Entry { window, ++g_lastHandle, frame });
    return g_lastHandle;
}

void Unregister(QWidget* window)
{
    if (auto it = find(window); it != entries().end())
        entries().erase(it);
}

void Activated(QWidget* window)
{
    auto it = find(window);
    if (it == entries().end())
        return;
    std::rotate(entries().begin(), it, it + 1);
}

QWidget* FrontWindow(const QWidget* except)
{
    for (const Entry& e : entries())
        if (e.window && e.window != except && e.window->isWindow() && e.window->isVisible())
            return e.window;
    return nullptr;
}

void SetFrame(QWidget* window, int frame)
{
    if (auto it = find(window); it != entries().end())
        it->frame = frame;
}

int WindowCount()
{
    return int(entries().size());
}

QWidget* Window(int index)
{
    auto& list = entries();
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].window.data() : nullptr;
}

QWidget* FindByHandle(int handle)
{
    auto& list = entries();
    auto it = std::find_if(list.begin(), list.end(), [handle](const Entry& e) { return e.handle == handle; });
    return it == list.end() ? nullptr : it->window.data();
}

int HandleOf(const QWidget* window)
{
    auto it = find(window);
    return it == entries().end() ? 0 : it->handle;
}

int FrameOf(const QWidget* window)
{
    auto it = find(window);
    return it == entries().end() ? -1 : it->frame;
}

bool IsFloating(const QWidget* window)
{
    const int frame = FrameOf(window);
    return frame == Floating || frame == GlobalFloating;
}

} // namespace WindowRegistry
