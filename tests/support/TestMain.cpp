#include "TestSupport.h"
#include "WindowLeakGuard.h"

#include "platform/LibraryLeaks.h"
#include "platform/PlistDomain.h"
#include "support/wayland/WaylandSession.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace TestSupport {

static QString g_root;

QString sandboxRoot()
{
    return g_root;
}

} // namespace TestSupport

namespace {

// The offscreen platform's screens (in its own pixels, which QT_SCALE_FACTOR divides): a main screen with room for
// every window at either scale, and beside it a small one, "small", for the windows that must fit a screen too small
// for them. The platform's own single screen would be too small for the main window at double scale.
void offscreenScreens(const std::string& root)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "offscreen")
        return;
    const std::string config = root + "/screens.json";
    std::FILE* file = std::fopen(config.c_str(), "w");
    if (!file)
        std::abort();
    std::fputs("{\"screens\": ["
               "{\"name\": \"main\", \"x\": 0, \"y\": 0, \"width\": 3200, \"height\": 2400, \"logicalDpi\": 96, "
               "\"logicalBaseDpi\": 96, \"dpr\": 1},"
               "{\"name\": \"small\", \"x\": 3200, \"y\": 0, \"width\": 1024, \"height\": 640, \"logicalDpi\": 96, "
               "\"logicalBaseDpi\": 96, \"dpr\": 1}]}",
        file);
    std::fclose(file);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

// Points every per-user folder the program may touch into a private sandbox, before anything reads them.
std::string makeSandbox()
{
    char templ[] = "/tmp/tarnwick-test-XXXXXX";
    const char* dir = mkdtemp(templ);
    if (!dir)
        std::abort();
    const std::string root = dir;
    for (const char* sub : { "config", "state", "data", "cache", "runtime", "prefs", "home" })
        mkdir((root + "/" + sub).c_str(), 0700);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("TARNWICK_PREFS_DIR", (root + "/prefs").c_str(), 1);
    // A launch without a runtime folder looks where a session makes one: a folder not made here, unless a case makes
    // it.
    setenv("TARNWICK_SESSION_RUNTIME_DIR", (root + "/session-runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    offscreenScreens(root);
    return root;
}

} // namespace

// LeakSanitizer: besides the libraries' own leaks, the HEVC encoder that ImageMagick uses to write the tests' HEIF
// fixtures keeps a few buffers for the life of the process. (Only the sanitizer runtime calls this.)
extern "C" const char* __lsan_default_suppressions()
{
    return TARNWICK_LIBRARY_LEAKS "leak:libx265.so\n";
}

TARNWICK_KEEP_LIBRARIES_LOADED

// Runs once the application object is gone. The preference stores are let go first, so that their last pending
// write lands in the sandbox before it goes, not in a folder made again afterwards.
static void removeSandbox()
{
    PlistDomain::ForgetAll();
    TestSupport::RemoveTree(TestSupport::sandboxRoot());
}

int main(int argc, char** argv)
{
    const std::string root = makeSandbox();
    TestSupport::g_root = QString::fromStdString(root);
    std::atexit(removeSandbox);
    TestSupport::StartCompositor();
    TestSupport::ApplicationEnd end;
    QApplication app(argc, argv);
    // Pixel and geometry checks need the same font on every machine: the system font of the windows' design,
    // 13 pixels, stood in for by DejaVu Sans.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the printer, so its failures are reported with the test's own (the end of a test is told to
    // the listeners last first).
    ::testing::UnitTest::GetInstance()->listeners().Append(new WindowLeakGuard);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestSupport::CompositorGuard);
    return end.Arm(RUN_ALL_TESTS());
}
