// The compositor the window cases run on: the process's windows are Wayland windows on a weston of its own, on an
// output of 1024 x 600 whose panel takes the top 32 pixels.
#include "support/wayland/WaylandSession.h"
#include "support/wayland/StandInPrograms.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(WaylandSession, TheWindowsAreOnAWestonOfTheirOwnWithAPanelAlongTheTop)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
    EXPECT_EQ(TestSupport::Compositor()->Panel(), QRect(0, 0, 1024, 32));
}

// weston lists its shell's panel before the panel's first picture gives it a size, at (0, 0) -> (0, 0): a compositor
// taken for ready then gives a window the whole output. Here a stand-in weston and weston-debug list the panel without
// a size twice before they list it with one.
TEST(WaylandSession, ACompositorIsReadyOnlyOnceItsPanelHasASize)
{
    TestSupport::StandInPrograms programs;
    ASSERT_TRUE(
        programs.Add(QStringLiteral("weston"), "#!/bin/sh\n: >\"$XDG_RUNTIME_DIR/wayland-test\"\nexec sleep 600\n"));
    // It runs in the compositor's folder, where it counts its listings.
    ASSERT_TRUE(programs.Add(QStringLiteral("weston-debug"),
        "#!/bin/sh\necho >>listings\n"
        "if [ \"$(wc -l <listings)\" -le 2 ]; then end='(0, 0)'; else end='(1024, 32)'; fi\n"
        "printf '\\tView 0 (role (null), PID 1, surface ID 15, panel for output headless, 0x1):\\n'\n"
        "printf '\\t\\tposition: (0, 0) -> %s\\n' \"$end\"\n"));
    TestSupport::Weston weston({});
    ASSERT_TRUE(weston.Ready()) << weston.Failure().toStdString();
    EXPECT_EQ(weston.Panel(), QRect(0, 0, 1024, 32));
}

// A process that asked for Wayland and cannot start its compositor has each case fail, saying why, where weston is
// on the PATH; only where none is do its cases skip. Here this executable's cases run again in a process of their own,
// with a weston first on the PATH that ends at once, and with no weston.
TEST(WaylandSession, WithoutItsCompositorEveryCaseFailsSayingWhyOrSkipsWhereNoWestonIsInstalled)
{
    struct Row
    {
        bool weston; // a weston that cannot start first on the PATH; else no weston on it
        int exitCode;
        QString summary;
        QString reason;
    };
    const Row rows[] = {
        { true, 1, QStringLiteral("[  FAILED  ] 3 tests,"),
            QStringLiteral("no Wayland compositor: weston ended as it started (exit code 1): ")
                + QString::fromLatin1(TestSupport::StandInPrograms::kCannotStart) },
        { false, 0, QStringLiteral("[  SKIPPED ] 3 tests,"),
            QStringLiteral("no Wayland compositor: weston is not on the PATH") },
    };
    for (const Row& row : rows) {
        TestSupport::StandInPrograms programs(!row.weston);
        if (row.weston) {
            ASSERT_TRUE(programs.AddWestonThatCannotStart());
        }
        const TestSupport::StandInPrograms::Run run = programs.RunCases(
            QStringLiteral("WaylandSession.TheWindowsAreOnAWestonOfTheirOwnWithAPanelAlongTheTop:WindowsOnWayland.*"));
        const std::string output = run.Shown();
        EXPECT_EQ(run.exitCode, row.exitCode) << output;
        EXPECT_TRUE(run.output.contains(row.summary)) << output;
        EXPECT_EQ(run.output.count(row.reason), 3) << output;
    }
}
