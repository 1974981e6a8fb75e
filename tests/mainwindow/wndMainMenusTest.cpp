#include "MainWindowFixture.h"

#include "shell/menuMain.h"

#include <QAction>
#include <QMenu>

namespace {

using MainWindowMenus = MainWindowFixture;

// Each accessor finds the bar's item of its own name, whatever menu or submenu holds it and whatever its class.
TEST_F(MainWindowMenus, EveryAccessorAnswersTheBarsItemOfItsName)
{
    wndMain* window = NewMainWindow();
    struct Case
    {
        const char* name;
        QAction* (wndMainMenuItems::*accessor)() const;
    };
    const Case cases[] = {
#define TARNWICK_MENU_ITEM_CASE(name, kind) { #name, &wndMainMenuItems::name },
        TARNWICK_MAIN_MENU_ITEMS(TARNWICK_MENU_ITEM_CASE)
#undef TARNWICK_MENU_ITEM_CASE
    };
    for (const Case& c : cases) {
        QAction* item = (window->*c.accessor)();
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item, menuMain::Instance().Item(QLatin1String(c.name))) << c.name;
        EXPECT_EQ(item->objectName(), QLatin1String(c.name));
    }
    EXPECT_EQ(window->SpeechStopSpeaking()->parent(), static_cast<QObject*>(window->EditSpeech()->menu()));
    EXPECT_EQ(window->WindowArray(0), menuMain::Instance().WindowArray(0));
    EXPECT_EQ(window->WindowArray(999), nullptr);
}

} // namespace
