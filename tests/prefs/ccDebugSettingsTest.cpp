/*
 * Drives the ccDebugSettings pane against the empty preference store that PrefsFixture sets up for
 * each test. Values are followed both ways: from the store through LoadSettings into the controls,
 * and from a click or keystroke back into the store and its file. The table of switches feeds the
 * tests of defaults and of writing; the others cover the proxy fields, the layout and the
 * translated texts.
 */
#include "PrefsFixture.h"

#include "support/gui/GuiTestKit.h"

#include "foundation/GlobalLocalization.h"
#include "prefs/ccDebugSettings.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/CheckboxVBK.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

using ccDebugSettingsTest = PrefsFixture;

// Ties a checkbox to its preference. The box is a pointer to the pane's getter, called as
// (pane.*s.box)(), so one loop can serve every switch.
struct Switch
{
    CheckboxVBK* (ccDebugSettings::*box)() const;
    const char* key;
    // The state after loading when the key is not stored.
    bool defaultOn;
};

// A row added here is covered by both the defaults test and the click test. The key can differ
// from the control's name, as with chkEnableProxy and ProxyEnabled.
const Switch kSwitches[] = {
    { &ccDebugSettings::chkEnableLiveSearch, "EnableLiveSearch", true },
    { &ccDebugSettings::chkResolveFileLocationsExtensively, "ResolveFileLocationsExtensively", false },
    { &ccDebugSettings::chkCompletedInitialSetup, "CompletedInitialSetup", false },
    { &ccDebugSettings::chkWebNoticesCheckEnabled, "WebNoticesCheckEnabled", true },
    { &ccDebugSettings::chkAppStoreRateDontAskAgain, "AppStoreRateDontAskAgain", false },
    { &ccDebugSettings::chkAppStoreRateHasRated, "AppStoreRateHasRated", false },
    { &ccDebugSettings::chkShowUnsupportedWarning, "ShowUnsupportedWarning", true },
    { &ccDebugSettings::chkShowDebugMenu, "ShowDebugMenu", false },
    { &ccDebugSettings::chkEnableProxy, "ProxyEnabled", false },
};

TEST_F(ccDebugSettingsTest, FreshLoadShowsTheDefaultsAndWritesNothing)
{
    ccDebugSettings pane;
    // Before loading, all boxes are off, even the three that default to on, so the states checked
    // further down must come from LoadSettings.
    for (const Switch& s : kSwitches)
        EXPECT_FALSE((pane.*s.box)()->Value()) << s.key;
    EXPECT_FALSE(pane.txtProxyAddress()->isEnabled());
    pane.OpenVBK();
    pane.LoadSettings();
    EXPECT_EQ(pane.height(), 441);
    for (const Switch& s : kSwitches) {
        EXPECT_EQ((pane.*s.box)()->Value(), s.defaultOn) << s.key;
        // Filling in the controls must not count as a change by the user; otherwise opening the
        // pane would store every default as if it had been chosen.
        EXPECT_FALSE(Stored(s.key)) << s.key;
    }
    EXPECT_FALSE(pane.txtProxyAddress()->isEnabled());
    EXPECT_FALSE(pane.txtProxyPort()->isEnabled());
    EXPECT_EQ(pane.txtProxyAddress()->text(), "");
    // The port shows its default although no key is stored, as the check of ProxyPort below
    // confirms.
    EXPECT_EQ(pane.txtProxyPort()->text(), "80");
    EXPECT_FALSE(Stored("ProxyAddress"));
    EXPECT_FALSE(Stored("ProxyPort"));

    // The guard is put back as it was, not cleared.
    pane.assigning_values = true;
    pane.LoadSettings();
    EXPECT_TRUE(pane.assigning_values);
}

TEST_F(ccDebugSettingsTest, EachSwitchWritesItsKeyAtOnce)
{
    ccDebugSettings pane;
    // Loading first puts each box at its default, so that one click gives the opposite:
    // EnableLiveSearch goes from on to off.
    pane.LoadSettings();
    for (const Switch& s : kSwitches) {
        (pane.*s.box)()->click();
        // A switch turned off must be stored as well, since a missing key would read as on where
        // that is the default.
        EXPECT_TRUE(Stored(s.key)) << s.key;
        EXPECT_EQ(CorePreferences::GetPrefsBoolValue(s.key), !s.defaultOn) << s.key;
    }
}

TEST_F(ccDebugSettingsTest, ProxyFieldsFollowTheirBoxAndWriteEveryChange)
{
    CorePreferences::SetPrefsValue("ProxyEnabled", true);
    CorePreferences::SetPrefsValue("ProxyAddress", QStringLiteral("proxy.lan"));
    CorePreferences::SetPrefsValue("ProxyPort", QStringLiteral("3128"));
    ccDebugSettings pane;
    pane.LoadSettings();
    EXPECT_TRUE(pane.txtProxyAddress()->isEnabled());
    EXPECT_TRUE(pane.txtProxyPort()->isEnabled());
    EXPECT_EQ(pane.txtProxyAddress()->text(), "proxy.lan");
    EXPECT_EQ(pane.txtProxyPort()->text(), "3128");

    pane.chkEnableProxy()->click();
    EXPECT_FALSE(pane.txtProxyAddress()->isEnabled());
    EXPECT_FALSE(pane.txtProxyPort()->isEnabled());
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("ProxyEnabled"));
    // Switching the proxy off keeps the address, so it is still there when the box is ticked
    // again.
    EXPECT_EQ(CorePreferences::GetPrefsStrValue("ProxyAddress"), "proxy.lan");
    // Ticked again because the fields must be enabled to accept the typing below.
    pane.chkEnableProxy()->click();

    // Emptying a field removes its key: the port then reads as its default again.
    pane.txtProxyAddress()->clear();
    EXPECT_FALSE(Stored("ProxyAddress"));
    pane.txtProxyPort()->clear();
    EXPECT_FALSE(Stored("ProxyPort"));
    EXPECT_EQ(CorePreferences::GetPrefsNumberValue("ProxyPort"), 80);
    // The default is not put back into the field, which would get in the way of someone who has
    // just emptied it.
    EXPECT_EQ(pane.txtProxyPort()->text(), "");

    // Digits only, six at most; each keystroke is written.
    pane.txtProxyPort()->setFocus();
    // The letter, dash and space are dropped, leaving 808012345, and the limit of six cuts that to
    // 808012.
    QTest::keyClicks(pane.txtProxyPort(), "80a8-0 12345");
    EXPECT_EQ(pane.txtProxyPort()->text(), "808012");
    EXPECT_EQ(CorePreferences::GetPrefsStrValue("ProxyPort"), "808012");
    // The address field has no such filter, and it was emptied above, so the text arrives whole,
    // colon included.
    QTest::keyClicks(pane.txtProxyAddress(), "host:8");
    EXPECT_EQ(CorePreferences::GetPrefsStrValue("ProxyAddress"), "host:8");
}

TEST_F(ccDebugSettingsTest, TabsShowTheirOwnControlsAndTheLocksFollowTheRightEdge)
{
    ccDebugSettings pane;
    EXPECT_EQ(pane.tabAdvanced()->count(), 5);
    EXPECT_EQ(pane.tabAdvanced()->tabText(4), "Web");
    // isVisibleTo asks whether the control would show if the pane did, so it works before the pane
    // is on screen.
    EXPECT_TRUE(pane.chkEnableLiveSearch()->isVisibleTo(&pane));
    EXPECT_FALSE(pane.txtProxyPort()->isVisibleTo(&pane));
    pane.tabAdvanced()->setCurrentIndex(4);
    EXPECT_FALSE(pane.chkEnableLiveSearch()->isVisibleTo(&pane));
    EXPECT_TRUE(pane.txtProxyPort()->isVisibleTo(&pane));
    EXPECT_EQ(pane.lblSmallInfo(13)->text(), ccDebugSettings::kGUI_DebuggingModeHelp());

    // Qt holds back resize events for a hidden widget, so the pane must be shown before its
    // controls can follow the new size.
    GuiTestKit::ShowAndWait(&pane);
    pane.resize(581, 300);
    // The tabs keep 40 pixels less than the pane: 581 - 40 = 541. These figures belong to this
    // pane width and must be worked out again if it changes.
    EXPECT_EQ(pane.tabAdvanced()->width(), 541);
    EXPECT_EQ(pane.txtProxyAddress()->width(), 317);
    EXPECT_EQ(pane.txtProxyPort()->geometry(), QRect(491, 167, 58, 22));
    EXPECT_EQ(pane.lblBigInfo(3)->x(), 450);
    EXPECT_EQ(pane.lblBigInfo(2)->geometry(), QRect(53, 170, 60, 17));
    EXPECT_EQ(pane.lblSmallInfo(13)->width(), 497);
    EXPECT_EQ(pane.chkEnableProxy()->width(), 417);
}

TEST_F(ccDebugSettingsTest, TextsComeFromTheRunningLanguageWithEnglishAsFallback)
{
    // German gets a single text, so kGUI_Port has to fall back to English, while French has no
    // table at all.
    GlobalLocalization::SetTranslations("de", { { "ccDebugSettings.kGUI_Web", "Netz" } });
    EXPECT_EQ(ccDebugSettings::kGUI_Web("de"), "Netz");
    EXPECT_EQ(ccDebugSettings::kGUI_Port("de"), "Port:");
    EXPECT_EQ(ccDebugSettings::kGUI_Web("fr"), "Web");
    // Translations outlive the pane and the fixture does not reset them, so the table is emptied
    // here to keep later tests in English.
    GlobalLocalization::SetTranslations("de", {});
    EXPECT_EQ(ccDebugSettings::kGUI_Web("de"), "Web");
}

} // namespace
