#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "files/FilePanel.h"
#include "shell/menuMain.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QAction>
#include <QApplication>

using namespace SourceImages;

namespace {

using MainWindowMenus = MainWindowFixture;

// Opens the menu bar's menus (their enable pass runs) and chooses the item.
void chooseFromBar(QAction* item)
{
    menuMain::Instance().RunEnablePass(false);
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
}

// What a person sees when choosing the main window's own items from its menu bar: Choose Images... opens the file
// panel and lists the chosen photo, Minimize minimises the window, Close closes it.
TEST_F(MainWindowMenus, TheWindowsItemsDoTheirActions)
{
    const TestSupport::TempDir dir;
    const QString photo = WritePng(QDir(dir.path()), QStringLiteral("chosen.png"));
    int panels = 0;
    const ScopedFilePanel panel([&](const FilePanel::Request&) {
        ++panels;
        FilePanel::Result chosen;
        chosen.code = 1;
        chosen.files = { FolderItem(photo) };
        return chosen;
    });
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return window->isActiveWindow(); }));

    chooseFromBar(window->FileChooseImages());
    EXPECT_EQ(panels, 1);
    ASSERT_TRUE(WaitForIntake(window));
    EXPECT_EQ(window->lstFiles()->ListCount(), 1);

    chooseFromBar(window->WindowMinimize());
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return window->isMinimized(); }));
    window->showNormal();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return window->isActiveWindow(); }));

    chooseFromBar(window->FileClose());
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !window->isVisible(); }));
}

} // namespace
