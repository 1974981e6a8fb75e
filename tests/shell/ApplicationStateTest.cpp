#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

// The state that belongs to an application ends with it: a second application in the same process starts clean.
TEST(ApplicationState, ASecondApplicationFindsNothingTheFirstLeft)
{
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick_app_state_child"));
    ASSERT_TRUE(child.waitForFinished(TestSupport::kHangGuardMs));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput().toStdString(), "") << "left over from the first application";
}
