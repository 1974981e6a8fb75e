#pragma once

#include "support/wayland/Weston.h"

#include <gtest/gtest.h>

// A test process whose platform is Wayland (QT_QPA_PLATFORM=wayland, as CTest gives the cases labelled "wayland") runs
// its windows on a compositor of its own, started by the test main before the toolkit: never on the desktop the tests
// were started from. Where none can be started the process runs offscreen, and each of its cases fails, saying why;
// only where no weston is on the PATH do they skip.
namespace TestSupport {

// Starts the process's compositor when its platform is Wayland; before the toolkit's application exists.
void StartCompositor();
// The compositor of this process; nullptr when it runs on another platform or its compositor did not start.
Weston* Compositor();

// Fails, or skips, each case of a process that asked for Wayland and has no compositor, before the case runs.
class CompositorGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
};

} // namespace TestSupport
