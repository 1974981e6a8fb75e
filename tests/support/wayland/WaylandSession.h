#pragma once

#include "support/wayland/Weston.h"

#include <QString>

#include <gtest/gtest.h>

// A test process whose platform is Wayland (QT_QPA_PLATFORM=wayland, as CTest gives the cases labelled "wayland") runs
// its windows on a compositor of its own, started by the test main before the toolkit: never on the desktop the tests
// were started from. Where none can be started the process runs offscreen, and its Wayland cases skip, saying why.
namespace TestSupport {

// The compositor of this process; nullptr when it runs on another platform.
Weston* Compositor();
// Why the process has no compositor although it asked for Wayland; empty otherwise.
QString NoCompositorReason();

} // namespace TestSupport

// At the start of a case that must run on the compositor.
#define TARNWICK_SKIP_WITHOUT_COMPOSITOR()                                                                             \
    do {                                                                                                               \
        if (!::TestSupport::Compositor())                                                                              \
            GTEST_SKIP() << "no Wayland compositor: "                                                                  \
                         << (::TestSupport::NoCompositorReason().isEmpty()                                             \
                                    ? std::string("the process does not run under Wayland")                            \
                                    : ::TestSupport::NoCompositorReason().toStdString());                              \
    } while (false)
