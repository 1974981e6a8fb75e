/*
 * Checks the software update pane both as a bare widget and inside the Preferences window, reading
 * its labels, button, checkbox and progress bar back after each step. Stored preferences are the
 * input on loading: the tests write the last check's time and message, call LoadSettings and
 * compare the texts. The query itself is played by a lambda placed in the shell's hooks, which
 * reaches the pane through the driver's list of open panes. From there the pane goes from checking
 * to progress to idle, and the startup checkbox writes its preference along the way.
 */
#include "PrefsFixture.h"

#include "support/gui/GuiTestKit.h"

#include "foundation/ExtensionDate.h"
#include "prefs/ccSoftwareUpdate.h"
#include "prefs/SoftwareUpdateDriver.h"
#include "shell/ShellHooks.h"
#include "ui/windows/CheckboxVBK.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

class ccSoftwareUpdateTest : public PrefsFixture
{
protected:
    void TearDown() override
    {
        // A hook set by a test captures that test's locals by reference, so it must not outlive
        // the test body; assigning a fresh ShellHooks drops it before the next test runs.
        Shell::Hooks() = ShellHooks();
        PrefsFixture::TearDown();
    }
};

TEST_F(ccSoftwareUpdateTest, FreshLoadShowsNeverCheckedAndWritesNothing)
{
    ccSoftwareUpdate pane;
    pane.OpenVBK();
    pane.LoadSettings();
    EXPECT_EQ(pane.height(), 215);
    EXPECT_EQ(pane.lblDescription()->text(),
        "Software Update checks for new and updated versions of Tarnwick 2 by "
        "requesting information from our website.");
    EXPECT_EQ(pane.lblLastThisCheck()->text(), "Not checked.");
    EXPECT_EQ(pane.lblLastChecked()->text(), "Last Checked: Never");
    EXPECT_TRUE(pane.chkSUCheckAtStartup()->Value());
    // isHidden reads the bar's own hide flag. The pane is never shown in this test, so isVisible
    // would be false whatever the pane did.
    EXPECT_TRUE(pane.progUpdates()->isHidden());
    // The box is ticked by default without the key being stored, so loading alone must not turn a
    // default into a saved choice.
    EXPECT_FALSE(Stored("CheckUpdatesAtStartup"));

    pane.chkSUCheckAtStartup()->click();
    EXPECT_TRUE(Stored("CheckUpdatesAtStartup"));
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("CheckUpdatesAtStartup"));
    pane.chkSUCheckAtStartup()->click();
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue("CheckUpdatesAtStartup"));
}

TEST_F(ccSoftwareUpdateTest, LoadShowsTheStoredCheckTime)
{
    const Date when(3800000000.0, 0);
    CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", when);
    CorePreferences::SetPrefsValue("SoftwareUpdateLastMsg", QStringLiteral("You have the latest version."));
    ccSoftwareUpdate pane;
    pane.LoadSettings();
    // The expected date is rebuilt from the total seconds alone and goes through the same
    // formatter, so the test fixes which moment is shown, not how a date is spelled.
    Date shown;
    shown.SetTotalSeconds(when.TotalSeconds());
    EXPECT_EQ(pane.lblLastChecked()->text(), "Last Checked: " + ExtensionDate::NiceDateVBK(shown, true, true));
    EXPECT_EQ(pane.lblLastThisCheck()->text(), "You have the latest version.");

    // A value that is not a date counts as no check at all. Loading the same pane again also
    // proves that the earlier time does not linger in the label.
    CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", QStringLiteral("soon"));
    pane.LoadSettings();
    EXPECT_EQ(pane.lblLastChecked()->text(), "Last Checked: Never");
}

// The stored outcome holds the server's version text: markup in it is shown as written, never drawn, at every
// opening of the pane.
TEST_F(ccSoftwareUpdateTest, AVersionTextFromTheServerIsShownAsWritten)
{
    // Drawn as rich text, the 40px digit and the picture would each make the label taller, which
    // is what the height comparison below relies on.
    const QString hostile = "Version <b style='font-size:40px'>9</b><img src='/usr/share/pixmaps/debian-logo.png'> is "
                            "available.";
    CorePreferences::SetPrefsValue("SoftwareUpdateLastMsg", hostile);
    ccSoftwareUpdate pane;
    pane.LoadSettings();
    QLabel ordinary;
    ordinary.setFont(pane.lblLastThisCheck()->font());
    ordinary.setText("Version 9 is available.");
    EXPECT_EQ(pane.lblLastThisCheck()->text(), hostile);
    EXPECT_EQ(pane.lblLastThisCheck()->sizeHint().height(), ordinary.sizeHint().height());
    EXPECT_GT(pane.lblLastThisCheck()->sizeHint().width(), ordinary.sizeHint().width()); // the tags show as text
}

TEST_F(ccSoftwareUpdateTest, CenteredButtonAndStretchingControls)
{
    // Equal margins show the centring: at a width of 600, 245 on both sides leaves 110 for the
    // button, and the label ends 20 short of the edge.
    ccSoftwareUpdate pane;
    GuiTestKit::ShowAndWait(&pane);
    EXPECT_EQ(pane.btnUpdateCheck()->x(), 185);
    pane.resize(600, 215);
    EXPECT_EQ(pane.btnUpdateCheck()->x(), 245);
    EXPECT_EQ(pane.lblLastThisCheck()->geometry().right() + 1, 580);
    EXPECT_EQ(pane.chkSUCheckAtStartup()->width(), 441);
}

// "Check Now" hands over to the update check, which finds the open pane and sets it through a whole query.
TEST_F(ccSoftwareUpdateTest, CheckNowHandsOverAndThePaneFollowsTheQuery)
{
    wndPreferences* window = OpenPreferences();
    ASSERT_NE(window, nullptr);
    ccSoftwareUpdate* pane = window->ccSoftwareUpdate1();
    EXPECT_EQ(SoftwareUpdateDriver::OpenPanes(), QList<ccSoftwareUpdate*> { pane });
    int checks = 0;
    // The hook runs inside click(), so the count and the checking state can be tested straight
    // afterwards without waiting.
    Shell::Hooks().ShowCheckForUpdates = [&](bool userInitiated) {
        EXPECT_TRUE(userInitiated);
        ++checks;
        for (ccSoftwareUpdate* open : SoftwareUpdateDriver::OpenPanes())
            open->ShowChecking();
    };
    pane->btnUpdateCheck()->click();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(pane->lblLastThisCheck()->text(), "Checking...");
    EXPECT_FALSE(pane->btnUpdateCheck()->isEnabled());
    EXPECT_FALSE(pane->progUpdates()->isHidden());
    EXPECT_TRUE(pane->lblLastChecked()->isHidden());

    // A server that misstates its size cannot push the bar past its ends; a maximum of 0 is the busy bar.
    struct Case
    {
        int given, maximum, shown;
    };
    // The value is held between 0 and the maximum: 450 of 100 shows 100, and -3 shows 0. With a
    // maximum of 0 the range is empty, so 10 becomes 0. That case comes last on purpose for the
    // check of the next query, which must undo it.
    for (const Case& c : { Case { 25, 100, 25 }, Case { 450, 100, 100 }, Case { -3, 100, 0 }, Case { 10, 0, 0 } }) {
        pane->SetProgress(c.given, c.maximum);
        EXPECT_EQ(pane->progUpdates()->value(), c.shown) << c.given << "/" << c.maximum;
        EXPECT_EQ(pane->progUpdates()->maximum(), c.maximum) << c.given << "/" << c.maximum;
    }

    pane->ShowIdle();
    pane->ShowLastCheck(QStringLiteral("A new version is available."), QStringLiteral("today"));
    EXPECT_EQ(pane->lblLastThisCheck()->text(), "A new version is available.");
    EXPECT_EQ(pane->lblLastChecked()->text(), "today");
    EXPECT_FALSE(pane->lblLastChecked()->isHidden());
    EXPECT_TRUE(pane->progUpdates()->isHidden());
    EXPECT_TRUE(pane->btnUpdateCheck()->isEnabled());

    // The next query starts from a 100 maximum; the update-available window's launch-check box reaches the pane.
    pane->btnUpdateCheck()->click();
    // The loop above left the maximum at 0; without a reset in ShowChecking the bar would still be
    // busy here.
    EXPECT_EQ(pane->progUpdates()->maximum(), 100);
    pane->SetCheckAtStartup(false);
    EXPECT_FALSE(pane->chkSUCheckAtStartup()->Value());
    EXPECT_TRUE(Stored("CheckUpdatesAtStartup"));
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("CheckUpdatesAtStartup"));
}

} // namespace
