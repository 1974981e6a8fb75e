#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QTimer>

using namespace SourceImages;

namespace {

using OwnerWake = MainWindowFixture;

constexpr int kAnHour = 3600 * 1000;

// The window answers its intake and preview workers as soon as they hand over or end, not at its timers' next tick:
// with each timer held at an hour after the tick that starts the worker, the rows and the picture still arrive.
TEST_F(OwnerWake, TheWindowAnswersItsWorkersAsTheyHandOver)
{
    const TestSupport::TempDir dir;
    wndMain* window = NewMainWindow();
    window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QStringLiteral("a.png"))));
    window->tmrThreadCheckAdd()->setInterval(kAnHour);
    window->tmrThreadCheckAdd_Action(); // the tick that starts the worker
    ASSERT_TRUE(WaitForIntake(window));
    ASSERT_EQ(window->lstFiles()->ListCount(), 1);

    window->lstFiles()->ListIndex(0);
    ASSERT_TRUE(window->Preview().xPreviewThread());
    window->tmrThreadCheckPreview()->setInterval(kAnHour);
    window->tmrThreadCheckPreview_Action();
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !window->Preview().xPreviewThread(); }));
    EXPECT_TRUE(window->cvsPreview()->ComposedImage());
}

} // namespace
