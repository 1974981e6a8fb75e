#pragma once

#include "support/wayland/Weston.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

// A test process whose platform is Wayland (QT_QPA_PLATFORM=wayland, as CTest gives the cases labelled "wayland") runs
// its windows on a compositor of its own, started by the test main before the toolkit: never on the desktop the tests
// were started from. Where none can be started the process runs offscreen, and each of its cases fails, saying why;
// only where no weston is on the PATH do they skip.
namespace TestSupport {

// Starts the process's compositor when its platform is Wayland; before the toolkit's application exists.
void StartCompositor();
// The compositor of this process; nullptr when it runs on another platform or its compositor did not start.
Weston* Compositor();

// Qt 6.4's Wayland connection may hang as the application ends, on a loaded machine: its event thread waits in
// wl_display_read_events for a read that never comes, and the main thread waits for it. Made before the application
// and ended after it; armed with the cases' result as the application is about to end, it ends a process whose
// application has not ended within a bound with that result, saying so, its compositor and sandbox removed.
class ApplicationEnd
{
public:
    ApplicationEnd() = default;
    ~ApplicationEnd();
    ApplicationEnd(const ApplicationEnd&) = delete;
    ApplicationEnd& operator=(const ApplicationEnd&) = delete;

    // Returns `result`; watches the end only in a process with a compositor.
    int Arm(int result);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    std::thread m_watch;
};

// Fails, or skips, each case of a process that asked for Wayland and has no compositor, before the case runs.
class CompositorGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
};

} // namespace TestSupport
