#include "PrefsFixture.h"

#include "support/gui/GuiTestKit.h"

#include "foundation/ExtensionDate.h"
#include "prefs/SoftwareUpdateDriver.h"
#include "prefs/ccSoftwareUpdate.h"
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
    EXPECT_EQ(pane.lblDescription()->text(), "Software Update checks for new and updated versions of Tarnwick 2 by "
                                             "requesting information from our website.");
    EXPECT_EQ(pane.lblLastThisCheck()->text(), "Not checked.");
    EXPECT_EQ(pane.lblLastChecked()->text(), "Last Checked: Never");
    EXPECT_TRUE(pane.chkSUCheckAtStartup()->Value());
    EXPECT_TRUE(pane.progUpdates()->isHidden());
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
    Date shown;
    shown.SetTotalSeconds(when.TotalSeconds());
    EXPECT_EQ(pane.lblLastChecked()->text(), "Last Checked: " + ExtensionDate::NiceDateVBK(shown, true, true));
    EXPECT_EQ(pane.lblLastThisCheck()->text(), "You have the latest version.");

    CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", QStringLiteral("soon"));
    pane.LoadSettings();
    EXPECT_EQ(pane.lblLastChecked()->text(), "Last Checked: Never");
}

TEST_F(ccSoftwareUpdateTest, CenteredButtonAndStretchingControls)
{
    ccSoftwareUpdate pane;
    GuiTestKit::ShowAndWait(&pane);
    EXPECT_EQ(pane.btnUpdateCheck()->x(), 185);
    pane.resize(600, 215);
    EXPECT_EQ(pane.btnUpdateCheck()->x(), 245);
    EXPECT_EQ(pane.lblLastThisCheck()->geometry().right() + 1, 580);
    EXPECT_EQ(pane.chkSUCheckAtStartup()->width(), 441);
}

// "Check Now" hands over to the update check, which drives every open pane through a whole query.
TEST_F(ccSoftwareUpdateTest, CheckNowFollowsTheQueryThroughTheDriver)
{
    wndPreferences* window = OpenPreferences();
    ASSERT_NE(window, nullptr);
    ccSoftwareUpdate* pane = window->ccSoftwareUpdate1();
    int checks = 0;
    Shell::Hooks().ShowCheckForUpdates = [&](bool userInitiated) {
        EXPECT_TRUE(userInitiated);
        ++checks;
        SoftwareUpdateDriver::CheckStarted();
    };
    pane->btnUpdateCheck()->click();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(pane->lblLastThisCheck()->text(), "Checking...");
    EXPECT_FALSE(pane->btnUpdateCheck()->isEnabled());
    EXPECT_FALSE(pane->progUpdates()->isHidden());
    EXPECT_TRUE(pane->lblLastChecked()->isHidden());

    struct Case
    {
        qint64 received, total;
        int value, maximum;
    };
    for (const Case& c : { Case { 50, 200, 25, 100 }, Case { 199, 200, 100, 100 }, Case { 900, 200, 100, 100 },
                           Case { 10, 0, 0, 0 } }) {
        SoftwareUpdateDriver::ReceiveProgress(c.received, c.total);
        EXPECT_EQ(pane->progUpdates()->value(), c.value) << c.received << "/" << c.total;
        EXPECT_EQ(pane->progUpdates()->maximum(), c.maximum) << c.received << "/" << c.total;
    }

    const Date when(3800000000.0, 0);
    CorePreferences::SetPrefsValue("SoftwareUpdateLastMsg", QStringLiteral("A new version is available."));
    CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", when);
    SoftwareUpdateDriver::PageReceived();
    EXPECT_EQ(pane->lblLastThisCheck()->text(), "A new version is available.");
    Date shown;
    shown.SetTotalSeconds(when.TotalSeconds());
    EXPECT_EQ(pane->lblLastChecked()->text(), ExtensionDate::NiceDateVBK(shown, true, true));
    EXPECT_FALSE(pane->lblLastChecked()->isHidden());
    EXPECT_TRUE(pane->progUpdates()->isHidden());
    EXPECT_TRUE(pane->btnUpdateCheck()->isEnabled());

    // A failed query keeps the time of the last one that ended; the next query starts from a 100 maximum.
    pane->btnUpdateCheck()->click();
    EXPECT_EQ(pane->progUpdates()->maximum(), 100);
    CorePreferences::SetPrefsValue("SoftwareUpdateLastMsg", QStringLiteral("Error: Connection refused"));
    SoftwareUpdateDriver::QueryFailed();
    EXPECT_EQ(pane->lblLastThisCheck()->text(), "Error: Connection refused");
    EXPECT_EQ(pane->lblLastChecked()->text(), ExtensionDate::NiceDateVBK(shown, true, true));
    EXPECT_FALSE(pane->lblLastChecked()->isHidden());
    EXPECT_TRUE(pane->btnUpdateCheck()->isEnabled());
}

TEST_F(ccSoftwareUpdateTest, UpdaterOutcomeAndLaunchCheckReachTheOpenPane)
{
    wndPreferences* window = OpenPreferences();
    ccSoftwareUpdate* pane = window->ccSoftwareUpdate1();
    CorePreferences::SetPrefsValue("SoftwareUpdateLastMsg", QStringLiteral("No update found."));
    CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", Date(3800000000.0, 0));
    SoftwareUpdateDriver::UpdaterOutcome();
    EXPECT_EQ(pane->lblLastThisCheck()->text(), "No update found.");
    EXPECT_FALSE(pane->lblLastChecked()->text().startsWith("Last Checked"));
    EXPECT_TRUE(pane->progUpdates()->isHidden());

    SoftwareUpdateDriver::SetCheckAtStartup(false);
    EXPECT_FALSE(pane->chkSUCheckAtStartup()->Value());
    EXPECT_TRUE(Stored("CheckUpdatesAtStartup"));
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("CheckUpdatesAtStartup"));
}

TEST_F(ccSoftwareUpdateTest, DriverWithoutAnOpenWindowDoesNothing)
{
    SoftwareUpdateDriver::CheckStarted();
    SoftwareUpdateDriver::ReceiveProgress(1, 2);
    SoftwareUpdateDriver::PageReceived();
    SoftwareUpdateDriver::SetCheckAtStartup(false);
    EXPECT_FALSE(Stored("CheckUpdatesAtStartup"));
}

} // namespace
