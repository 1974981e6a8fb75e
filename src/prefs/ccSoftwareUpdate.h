#pragma once

#include "ui/windows/ContainerVBK.h"

#include <QString>

#include <optional>

class CheckboxVBK;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The Software Update pane of the Preferences window: the launch-check switch, "Check Now", and the outcome and
// time of the last check. The pane only reads the stored outcome; a running check is shown by the update code,
// which finds the open panes through SoftwareUpdateDriver and sets them through the methods below.
class ccSoftwareUpdate : public ContainerVBK
{
    Q_OBJECT

public:
    explicit ccSoftwareUpdate(QWidget* parent = nullptr);

    static QString kLocalDyn_SoftwareUpdate(const QString& language = {});
    static QString kLocal_Never(const QString& language = {});
    static QString kGUI_CheckUpdatesLaunch(const QString& language = {});
    static QString kGUI_CheckNow(const QString& language = {});
    static QString kLocalDyn_LastCheckedDate(const QString& language = {});
    static QString kGUI_LastCheck(const QString& language = {});
    static QString kGUI_NotChecked(const QString& language = {});

    QLabel* lblDescription() const { return m_lblDescription; }
    CheckboxVBK* chkSUCheckAtStartup() const { return m_chkSUCheckAtStartup; }
    QPushButton* btnUpdateCheck() const { return m_btnUpdateCheck; }
    QFrame* Separator1() const { return m_separator1; }
    QLabel* lblBigInfo(int index) const { return index == 1 ? m_lblBigInfo1 : nullptr; }
    QLabel* lblLastThisCheck() const { return m_lblLastThisCheck; }
    QProgressBar* progUpdates() const { return m_progUpdates; }
    QLabel* lblLastChecked() const { return m_lblLastChecked; }

    // Fills the controls from the preferences; writes nothing.
    void LoadSettings();

    // What the update code sets on the pane while a check runs. A check starts: the last-checked time hidden, the bar
    // at 0 of 100 shown, the button disabled, "Checking...".
    void ShowChecking();
    // The bar's range first, then its value (kept within the range); a maximum of 0 is the busy bar.
    void SetProgress(int value, int maximum);
    // The outcome text and, when given, the last-checked text; without one that label keeps its text.
    void ShowLastCheck(const QString& message, const std::optional<QString>& checkedText);
    // A check ended: the bar hidden, the button enabled, the last-checked time shown.
    void ShowIdle();
    // The launch-check box set from outside; its handler writes the preference.
    void SetCheckAtStartup(bool on);

protected:
    void Open() override;
    void Resized() override;

private:
    void chkSUCheckAtStartup_Action();
    void btnUpdateCheck_Action();

    bool assigning_values = false;

    QLabel* m_lblDescription;
    CheckboxVBK* m_chkSUCheckAtStartup;
    QPushButton* m_btnUpdateCheck;
    QFrame* m_separator1;
    QLabel* m_lblBigInfo1;
    QLabel* m_lblLastThisCheck;
    QProgressBar* m_progUpdates;
    QLabel* m_lblLastChecked;
};
