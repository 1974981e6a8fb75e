/*
 * Presses both buttons of the upgrade warning, with the process exit replaced by a function that
 * records the exit code, so that quitting does not end the test run.
 */
#include "OnlineFixture.h"

#include "online/wndSuggestUpgrade.h"
#include "ui/windows/CheckboxVBK.h"

#include <QPushButton>

namespace {

int g_exitCode = -1;

class wndSuggestUpgradeTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // Quitting gives code 0, so -1 means that no exit was asked for.
        g_exitCode = -1;
        m_exit.emplace([](int code) { g_exitCode = code; });
    }
    void TearDown() override
    {
        m_exit.reset();
        OnlineFixture::TearDown();
    }

private:
    std::optional<wndSuggestUpgrade::ScopedExitProcess> m_exit;
};

TEST_F(wndSuggestUpgradeTest, QuitEndsAtOnceAndContinueStoresTheBox)
{
    wndSuggestUpgrade quitting;
    quitting.btnQuit->click();
    EXPECT_EQ(g_exitCode, 0);

    // Must be in place before the warning is shown, as it answers the window from within its modal
    // session.
    GuiTestKit::ModalSessions sessions([](QWidget* window, ModalSession::Kind) {
        auto* warning = qobject_cast<wndSuggestUpgrade*>(window);
        warning->chkShowWarning->SetValue(false);
        warning->btnContinue->click();
    });
    OnlineServices::ShowSuggestUpgrade();
    ASSERT_EQ(sessions.Sessions().size(), 1);
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(QStringLiteral("ShowUnsupportedWarning")));
}

} // namespace
