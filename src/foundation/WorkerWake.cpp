#include "foundation/WorkerWake.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

namespace WorkerWake {

namespace {

// Shared by the wake's copies. The owner is read on the main thread only.
struct PostedTick
{
    QPointer<QObject> owner;
    std::function<void()> tick;
    std::atomic<bool> posted { false };
};

} // namespace

std::function<void()> Posting(QObject* owner, std::function<void()> tick)
{
    auto state = std::make_shared<PostedTick>();
    state->owner = owner;
    state->tick = std::move(tick);
    return [state] {
        // Posted to the application object, which outlives every owner; the owner may be gone by the time it runs.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || state->posted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            app,
            [state] {
                state->posted = false;
                if (state->owner)
                    state->tick();
            },
            Qt::QueuedConnection);
    };
}

std::function<void()> TimerTick(QTimer* timer, std::function<void()> tick)
{
    return Posting(timer, [timer, tick = std::move(tick)] {
        if (!timer->isActive())
            return;
        timer->start();
        tick();
    });
}

} // namespace WorkerWake
