// A case of the program on a Wayland session that cannot meet its compositor fails, saying why, where weston is
// installed: here a case of this executable runs again in a process of its own, with a weston first on the PATH that
// ends at once.
#include "support/wayland/StandInPrograms.h"

#include <gtest/gtest.h>

TEST(WaylandWithoutWeston, ACaseOfTheProgramOnWaylandFailsSayingWhy)
{
    TestSupport::StandInPrograms programs;
    ASSERT_TRUE(programs.AddWestonThatCannotStart());
    const TestSupport::StandInPrograms::Run run = programs.RunCases(
        QStringLiteral("WaylandSmallScreen.TheMainWindowIsWholeAndItsSheetAndQuestionLieInsideItAnsweringTheKeys"));
    const std::string output = run.Shown();
    EXPECT_EQ(run.exitCode, 1) << output;
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  FAILED  ] 1 test,"))) << output;
    EXPECT_TRUE(run.output.contains(QStringLiteral("no Wayland compositor: weston ended as it started (exit code 1): ")
        + QString::fromLatin1(TestSupport::StandInPrograms::kCannotStart)))
        << output;
}
