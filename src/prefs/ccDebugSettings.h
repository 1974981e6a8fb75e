#pragma once

#include "ui/windows/ContainerVBK.h"

#include <QMap>
#include <QString>

class CheckboxVBK;
class QLabel;
class QTabWidget;
class TextFieldUndo;

// The Debug pane of the Preferences window: five tabs of switches for the program's advanced and diagnostic
// preferences, and the HTTP proxy's address and port. Every change is written at once; loading writes nothing.
class ccDebugSettings : public ContainerVBK
{
    Q_OBJECT

public:
    explicit ccDebugSettings(QWidget* parent = nullptr);

    // The localizable texts, read for a language (empty: the running one).
    static QString kGUI_General(const QString& language = {});
    static QString kGUI_AppStore(const QString& language = {});
    static QString kGUI_Errors(const QString& language = {});
    static QString kGUI_Debugging(const QString& language = {});
    static QString kGUI_Web(const QString& language = {});
    static QString kGUI_LiveSearch(const QString& language = {});
    static QString kGUI_LiveSearchHelp(const QString& language = {});
    static QString kGUI_ResolveFileLocationsExtensively(const QString& language = {});
    static QString kGUI_ResolveFileLocationsExtensivelyHelp(const QString& language = {});
    static QString kGUI_IntialSetupComplete(const QString& language = {});
    static QString kGUI_IntialSetupCompleteHelp(const QString& language = {});
    static QString kGUI_DoNotAskRateAgain(const QString& language = {});
    static QString kGUI_DoNotAskRateAgainHelp(const QString& language = {});
    static QString kGUI_UserHasRatedAppStore(const QString& language = {});
    static QString kGUI_UserHasRatedAppStoreHelp(const QString& language = {});
    static QString kGUI_AlertUnsupported(const QString& language = {});
    static QString kGUI_AlertUnsupportedHelp(const QString& language = {});
    static QString kGUI_DebuggingMode(const QString& language = {});
    static QString kGUI_DebuggingModeHelp(const QString& language = {});
    static QString kGUI_AllowCheckingWebNotices(const QString& language = {});
    static QString kGUI_AllowCheckingWebNoticesHelp(const QString& language = {});
    static QString kGUI_EnableProxies(const QString& language = {});
    static QString kGUI_Address(const QString& language = {});
    static QString kGUI_Port(const QString& language = {});

    QTabWidget* tabAdvanced() const { return m_tabAdvanced; }
    CheckboxVBK* chkEnableLiveSearch() const { return m_chkEnableLiveSearch; }
    QLabel* lblSmallInfo(int index) const { return m_lblSmallInfo.value(index); }
    CheckboxVBK* chkAppStoreRateDontAskAgain() const { return m_chkAppStoreRateDontAskAgain; }
    CheckboxVBK* chkAppStoreRateHasRated() const { return m_chkAppStoreRateHasRated; }
    CheckboxVBK* chkResolveFileLocationsExtensively() const { return m_chkResolveFileLocationsExtensively; }
    CheckboxVBK* chkShowUnsupportedWarning() const { return m_chkShowUnsupportedWarning; }
    CheckboxVBK* chkCompletedInitialSetup() const { return m_chkCompletedInitialSetup; }
    CheckboxVBK* chkShowDebugMenu() const { return m_chkShowDebugMenu; }
    CheckboxVBK* chkWebNoticesCheckEnabled() const { return m_chkWebNoticesCheckEnabled; }
    CheckboxVBK* chkEnableProxy() const { return m_chkEnableProxy; }
    QLabel* lblBigInfo(int index) const { return m_lblBigInfo.value(index); }
    TextFieldUndo* txtProxyAddress() const { return m_txtProxyAddress; }
    TextFieldUndo* txtProxyPort() const { return m_txtProxyPort; }

    bool assigning_values = false;

    // Fills every control from the preferences; writes nothing.
    void LoadSettings();

protected:
    void Open() override;
    void Resized() override;

private:
    void _CreateControls0();
    void place(QWidget* control, int tab, const QRect& where);
    CheckboxVBK* newCheckbox(int tab, const QString& caption, const QRect& where, const QString& key);
    QLabel* newHelpLabel(int tab, int index, const QString& text, const QRect& where);
    QLabel* newFieldLabel(int tab, int index, const QString& text, const QRect& where);
    TextFieldUndo* newField(int tab, const QRect& where);
    // Keeps one control's distance to the pane's right edge, or its own right edge there, as the pane resizes.
    void lockRight(QWidget* control, bool keepWidth);

    void chkEnableProxy_Action();
    void txtProxyAddress_TextChange();
    void txtProxyPort_TextChange();

    void showTab(int tab);

    QTabWidget* m_tabAdvanced = nullptr;
    // The controls of each tab. They are the pane's own children, placed in the pane's space over the tab panel,
    // and shown while their tab is the current one.
    QList<QList<QWidget*>> m_tabControls;
    CheckboxVBK* m_chkEnableLiveSearch = nullptr;
    CheckboxVBK* m_chkAppStoreRateDontAskAgain = nullptr;
    CheckboxVBK* m_chkAppStoreRateHasRated = nullptr;
    CheckboxVBK* m_chkResolveFileLocationsExtensively = nullptr;
    CheckboxVBK* m_chkShowUnsupportedWarning = nullptr;
    CheckboxVBK* m_chkCompletedInitialSetup = nullptr;
    CheckboxVBK* m_chkShowDebugMenu = nullptr;
    CheckboxVBK* m_chkWebNoticesCheckEnabled = nullptr;
    CheckboxVBK* m_chkEnableProxy = nullptr;
    QMap<int, QLabel*> m_lblSmallInfo;
    QMap<int, QLabel*> m_lblBigInfo;
    TextFieldUndo* m_txtProxyAddress = nullptr;
    TextFieldUndo* m_txtProxyPort = nullptr;
    // Controls locked to the right edge: their right margin, and whether they stretch (else they move).
    struct RightLock
    {
        QWidget* control;
        int margin;
        bool stretch;
    };
    QList<RightLock> m_rightLocks;
};
