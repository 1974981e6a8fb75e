// The compositor the window cases run on: the process's windows are Wayland windows on a weston of its own, on an
// output of 1024 x 600 whose panel takes the top 32 pixels.
#include "support/wayland/WaylandSession.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(WaylandSession, TheWindowsAreOnAWestonOfTheirOwnWithAPanelAlongTheTop)
{
    TARNWICK_SKIP_WITHOUT_COMPOSITOR();
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
    EXPECT_EQ(TestSupport::Compositor()->Panel(), QRect(0, 0, 1024, 32));
}
