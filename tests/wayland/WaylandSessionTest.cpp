// The compositor the window cases run on: the process's windows are Wayland windows on a weston of its own, on an
// output of 1024 x 600 whose panel takes the top 32 pixels.
#include "support/wayland/WaylandSession.h"

#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WaylandSession, TheWindowsAreOnAWestonOfTheirOwnWithAPanelAlongTheTop)
{
    TARNWICK_SKIP_WITHOUT_COMPOSITOR();
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
    EXPECT_EQ(TestSupport::Compositor()->Panel(), QRect(0, 0, 1024, 32));
}

namespace {

void writeProgram(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// weston lists its shell's panel before the panel's first picture gives it a size, at (0, 0) -> (0, 0): a compositor
// taken for ready then gives a window the whole output. Here a stand-in weston and weston-debug, first on the PATH,
// list the panel without a size twice before they list it with one.
TEST(WaylandSession, ACompositorIsReadyOnlyOnceItsPanelHasASize)
{
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    writeProgram(programs.filePath(QStringLiteral("weston")),
        "#!/bin/sh\n: >\"$XDG_RUNTIME_DIR/wayland-test\"\nexec sleep 600\n");
    // It runs in the compositor's folder, where it counts its listings.
    writeProgram(programs.filePath(QStringLiteral("weston-debug")),
        "#!/bin/sh\necho >>listings\n"
        "if [ \"$(wc -l <listings)\" -le 2 ]; then end='(0, 0)'; else end='(1024, 32)'; fi\n"
        "printf '\\tView 0 (role (null), PID 1, surface ID 15, panel for output headless, 0x1):\\n'\n"
        "printf '\\t\\tposition: (0, 0) -> %s\\n' \"$end\"\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    TestSupport::Weston weston({});
    ASSERT_TRUE(weston.Ready()) << weston.Failure().toStdString();
    EXPECT_EQ(weston.Panel(), QRect(0, 0, 1024, 32));
}
