#pragma once

#include "foundation/CorePreferences.h"
#include "job/LocalPreferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

// What the benchmarks that drive a main window share.
namespace BenchMainWindow {

// Preferences loaded from a temporary folder of their own, so that a benchmark never touches the user's.
class TemporaryPreferences
{
public:
    TemporaryPreferences()
    {
        qputenv("TARNWICK_PREFS_DIR", m_folder.path().toUtf8());
        LocalPreferences::InstallPreferenceHooks();
        CorePreferences::Load();
    }

private:
    QTemporaryDir m_folder;
};

// Runs the event loop until `done` answers true or the time is up; answers `done` at the end.
template <typename Fn> bool WaitFor(Fn done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The longest the event loop was held up: the longest gap between the ticks of a 1 ms timer. Tick also counts by
// hand, right after a stretch of work done outside the event loop.
class StallProbe
{
public:
    // Called at every tick, after the gap is counted.
    std::function<void()> OnTick;

    StallProbe()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }
    void Tick()
    {
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
        m_sinceTick.restart();
        if (OnTick)
            OnTick();
    }
    double LongestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace BenchMainWindow
