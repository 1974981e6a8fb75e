/*
 * Runs the program's start-up with the real setup assistant and checks whether the launch goes on.
 * A handler for modal sessions plays the user, pressing buttons by caption. Each test then resets
 * the in-memory state and launches again, to see what the stored preferences bring back.
 */
#include "setup/wndInitialSetup.h"
#include "shell/ShellFixture.h"
#include "support/gui/GuiSeams.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Start-up with the real setup assistant in its entry point; the modal sessions stand in for the user.
class InitialSetupStartupTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Shell::Hooks().RunInitialSetup = &wndInitialSetup::RunInitialSetup;
    }

    // The second stage runs only if the first succeeded; false from either means the launch ended.
    static bool launch() { return Startup::LoadEssentials(StartupOptionsVBK()) && Startup::StandardInitialize(); }

    static void press(QWidget* window, const QString& caption)
    {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == caption && !button->isHidden())
                return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
};

TEST_F(InitialSetupStartupTest, ThreeContinuesCompleteTheSetupAndTheLaunchGoesOn)
{
    int setups = 0;
    GuiTestKit::ModalSessions user([&](QWidget* window, ModalSession::Kind) {
        ++setups;
        // Two presses reach the last step and the third closes the assistant.
        for (int i = 0; i < 3; ++i)
            press(window, QStringLiteral("Continue"));
    });
    EXPECT_TRUE(launch());
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue(QStringLiteral("CompletedInitialSetup")));

    // Completed once, never shown again.
    CorePreferences::Synchronize();
    // The preferences were written out just before, so the second launch has to read them back
    // from storage.
    CorePreferences::ResetForTests();
    Startup::ResetForTests();
    EXPECT_TRUE(launch());
    EXPECT_EQ(setups, 1);
}

TEST_F(InitialSetupStartupTest, QuittingTheSetupEndsTheLaunchQuietlyAndItComesBackNextTime)
{
    int setups = 0;
    GuiTestKit::ModalSessions user([&](QWidget* window, ModalSession::Kind kind) {
        // Closing the window below raises its question as a sheet, which re-enters this handler;
        // returning here keeps the sheet out of the count.
        if (kind == ModalSession::Kind::Sheet)
            return press(window, QStringLiteral("Quit"));
        ++setups;
        window->close();
    });
    EXPECT_FALSE(launch());
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(PlainMessages.isEmpty());

    CorePreferences::Synchronize();
    CorePreferences::ResetForTests();
    Startup::ResetForTests();
    EXPECT_FALSE(launch());
    EXPECT_EQ(setups, 2);
}

} // namespace
